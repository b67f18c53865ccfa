#include "platform/display/list/KeyboardEvent.h"

namespace platform {

// Copies every field through the constructor and formats the codes for debugging text.
Ref<Event> KeyboardEvent::clone() const {
    return make<KeyboardEvent>(get_type(), get_bubbles(), get_cancelable(), charCode, keyCode,
                               keyLocation, ctrlKey, altKey, shiftKey);
}

// The modifier flags are left out of the text.
std::string KeyboardEvent::toString() const {
    return describe("KeyboardEvent") + " charCode=" + std::to_string(charCode) +
           " keyCode=" + std::to_string(keyCode) + " keyLocation=" + std::to_string(keyLocation) +
           "]";
}

}  // namespace platform
