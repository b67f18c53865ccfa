#pragma once

namespace platform {

// Which copy of a key produced a keyboard event.
struct KeyLocation {
    static constexpr int STANDARD = 0;
    static constexpr int LEFT = 1;
    static constexpr int RIGHT = 2;
    static constexpr int NUM_PAD = 3;
};

}  // namespace platform
