/*
 * Declares the event for one touch point. It carries the point's id, whether it is the primary
 * touch, its position both local and on the stage, its pressure and its contact size.
 */
#pragma once

#include "platform/display/list/Event.h"

namespace platform {

// One finger on a touch surface: its id stays the same from "touchBegin" to "touchEnd".
class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_END = "touchEnd";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_TAP = "touchTap";

    // Pressure defaults to 1 and each position to 0. sizeX and sizeY are not parameters, so a new
    // event starts with a size of 0 by 0.
    explicit TouchEvent(std::string type, bool bubbles = true, bool cancelable = false,
                        int touchPointID = 0, bool isPrimaryTouchPoint = false, double localX = 0,
                        double localY = 0, double stageX = 0, double stageY = 0,
                        double pressure = 1)
        : Event(std::move(type), bubbles, cancelable),
          touchPointID(touchPointID),
          isPrimaryTouchPoint(isPrimaryTouchPoint),
          localX(localX),
          localY(localY),
          stageX(stageX),
          stageY(stageY),
          pressure(pressure) {}

    int touchPointID;
    bool isPrimaryTouchPoint;
    double localX, localY;
    double stageX, stageY;
    double pressure;
    double sizeX = 0, sizeY = 0;

    Ref<Event> clone() const override;
    std::string toString() const override;
};

}  // namespace platform
