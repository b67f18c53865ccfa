#pragma once

#include "platform/runtime/Object.h"

namespace kestrel {

// The mouse in one replay frame: its position on the game area (logical pixels, before any
// camera), the left button's input state and the wheel delta.
class MouseRecord : public platform::Object {
public:
    explicit MouseRecord(int x = 0, int y = 0, int button = 0, int wheel = 0)
        : x(x), y(y), button(button), wheel(wheel) {}

    static void registerClass();

    int x;
    int y;
    int button;
    int wheel;
};

}  // namespace kestrel
