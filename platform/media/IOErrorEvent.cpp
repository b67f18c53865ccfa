#include "platform/media/IOErrorEvent.h"

namespace platform {

Ref<Event> IOErrorEvent::clone() const {
    return make<IOErrorEvent>(get_type(), get_bubbles(), get_cancelable(), text, errorID);
}

std::string IOErrorEvent::toString() const {
    return describe("IOErrorEvent") + " text=\"" + text + "\"]";
}

}  // namespace platform
