#pragma once

#include <vector>

#include "platform/display/list/Event.h"

namespace platform {

// A raw game-controller event, with the numbers the device reports: the device index,
// the button, axis, hat or ball number in `id`, and the values. No mapping to a standard
// layout happens here.
//  - "axisMove": `axis` holds the position of every axis of the device (-1..1), `id` the
//    axis that moved;
//  - "ballMove": `x`, `y` the ball's relative motion;
//  - "hatMove": `x`, `y` the hat's direction (-1, 0 or 1 each; y = -1 is up);
//  - "buttonDown"/"buttonUp": `id` the button;
//  - "deviceAdded"/"deviceRemoved": `device` the device.
class JoystickEvent : public Event {
public:
    static constexpr const char* AXIS_MOVE = "axisMove";
    static constexpr const char* BALL_MOVE = "ballMove";
    static constexpr const char* BUTTON_DOWN = "buttonDown";
    static constexpr const char* BUTTON_UP = "buttonUp";
    static constexpr const char* HAT_MOVE = "hatMove";
    static constexpr const char* DEVICE_ADDED = "deviceAdded";
    static constexpr const char* DEVICE_REMOVED = "deviceRemoved";

    explicit JoystickEvent(std::string type, bool bubbles = false, bool cancelable = false,
                           int device = 0, int id = 0, double x = 0, double y = 0, double z = 0)
        : Event(std::move(type), bubbles, cancelable), device(device), id(id), x(x), y(y), z(z) {}

    int device;
    int id;
    double x, y, z;
    std::vector<double> axis;

    Ref<Event> clone() const override;
    std::string toString() const override;
};

}  // namespace platform
