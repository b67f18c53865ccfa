#pragma once

#include "platform/display/list/Event.h"
#include "platform/display/list/InteractiveObject.h"

namespace platform {

// A pointer event: buttons, movement, wheel, and the pointer entering or leaving objects.
// Positions are given on the stage and in the target's own coordinates.
class MouseEvent : public Event {
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* DOUBLE_CLICK = "doubleClick";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* MIDDLE_CLICK = "middleClick";
    static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
    static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
    static constexpr const char* RIGHT_CLICK = "rightClick";
    static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
    static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";

    explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false,
                        double localX = 0, double localY = 0, double stageX = 0, double stageY = 0,
                        int delta = 0, bool buttonDown = false)
        : Event(std::move(type), bubbles, cancelable),
          localX(localX),
          localY(localY),
          stageX(stageX),
          stageY(stageY),
          delta(delta),
          buttonDown(buttonDown) {}

    double localX, localY;
    double stageX, stageY;
    // Wheel steps, positive away from the user.
    int delta;
    bool buttonDown;
    bool ctrlKey = false, altKey = false, shiftKey = false;
    // The other object of an over/out pair (the one left or entered), or null.
    Ref<InteractiveObject> relatedObject;

    Ref<Event> clone() const override;
    std::string toString() const override;
};

}  // namespace platform
