/*
 * A focus event with the object on the other side of the focus change.
 */
#include "platform/display/list/FocusEvent.h"

#include "platform/display/list/InteractiveObject.h"

namespace platform {

FocusEvent::FocusEvent(std::string type, bool bubbles, bool cancelable,
                       Ref<InteractiveObject> relatedObject)
    : Event(std::move(type), bubbles, cancelable), relatedObject(std::move(relatedObject)) {}

// relatedObject is carried over, so a re-dispatched copy keeps it.
Ref<Event> FocusEvent::clone() const {
    return make<FocusEvent>(get_type(), get_bubbles(), get_cancelable(), relatedObject);
}

std::string FocusEvent::toString() const { return describe("FocusEvent") + "]"; }

}  // namespace platform
