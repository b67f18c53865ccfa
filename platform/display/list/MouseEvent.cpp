/*
 * Copies and describes pointer events. clone builds a new event through the constructor and then
 * carries over the fields the constructor does not take. toString adds the positions and the wheel
 * delta to the base description, but leaves out the button, modifier and related-object fields.
 */
#include "platform/display/list/MouseEvent.h"

#include "platform/display/list/InteractiveObject.h"

namespace platform {

Ref<Event> MouseEvent::clone() const {
    auto copy = make<MouseEvent>(get_type(), get_bubbles(), get_cancelable(), localX, localY,
                                 stageX, stageY, delta, buttonDown);
    // The modifier keys and relatedObject are not constructor parameters, so a clone would lose
    // them without these two lines.
    copy->ctrlKey = ctrlKey, copy->altKey = altKey, copy->shiftKey = shiftKey;
    copy->relatedObject = relatedObject;
    return copy;
}

std::string MouseEvent::toString() const {
    return describe("MouseEvent") + " localX=" + std::to_string(localX) +
           " localY=" + std::to_string(localY) + " stageX=" + std::to_string(stageX) +
           " stageY=" + std::to_string(stageY) + " delta=" + std::to_string(delta) + "]";
}

}  // namespace platform
