/*
 * clone passes every constructor field to a new TouchEvent and then copies sizeX and sizeY by
 * hand, because the constructor does not take them.
 */
#include "platform/display/list/TouchEvent.h"

namespace platform {

Ref<Event> TouchEvent::clone() const {
    auto copy = make<TouchEvent>(get_type(), get_bubbles(), get_cancelable(), touchPointID,
                                 isPrimaryTouchPoint, localX, localY, stageX, stageY, pressure);
    copy->sizeX = sizeX, copy->sizeY = sizeY;
    return copy;
}

std::string TouchEvent::toString() const {
    return describe("TouchEvent") + " touchPointID=" + std::to_string(touchPointID) +
           " stageX=" + std::to_string(stageX) + " stageY=" + std::to_string(stageY) + "]";
}

}  // namespace platform
