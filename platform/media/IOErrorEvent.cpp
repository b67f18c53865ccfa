/*
 * Implements copying, printing and name registration for the load-failure event. A clone carries
 * over the type, bubbling, cancelability, text and errorID.
 */
#include "platform/media/IOErrorEvent.h"

#include "platform/runtime/ClassBuilder.h"

namespace platform {

Ref<Event> IOErrorEvent::clone() const {
    return make<IOErrorEvent>(get_type(), get_bubbles(), get_cancelable(), text, errorID);
}

std::string IOErrorEvent::toString() const {
    // Appends the quoted text and a closing bracket to describe()'s output.
    return describe("IOErrorEvent") + " text=\"" + text + "\"]";
}

void IOErrorEvent::registerClass() {
    ClassInfo::define<IOErrorEvent>("platform.media.IOErrorEvent")
        .parent<Event>()
        .constructor<std::string, bool, bool, std::string, int>(
            {Dynamic(false), Dynamic(false), Dynamic(""), Dynamic(0)})
        .field("text", &IOErrorEvent::text)
        .field("errorID", &IOErrorEvent::errorID);
}

}  // namespace platform
