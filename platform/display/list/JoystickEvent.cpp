/*
 * Copies and describes joystick events. The copy gets the axis positions separately, since the
 * constructor does not take them.
 */
#include "platform/display/list/JoystickEvent.h"

namespace platform {

Ref<Event> JoystickEvent::clone() const {
    auto copy =
        make<JoystickEvent>(get_type(), get_bubbles(), get_cancelable(), device, id, x, y, z);
    copy->axis = axis;
    return copy;
}

std::string JoystickEvent::toString() const {
    return describe("JoystickEvent") + " device=" + std::to_string(device) +
           " id=" + std::to_string(id) + "]";
}

}  // namespace platform
