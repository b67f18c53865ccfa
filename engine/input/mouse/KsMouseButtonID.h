#pragma once

namespace kestrel {

// The IDs of the mouse's three buttons.
struct KsMouseButtonID {
    static constexpr int LEFT = -1;
    static constexpr int MIDDLE = -2;
    static constexpr int RIGHT = -3;
};

}  // namespace kestrel
