#pragma once

#include <string>

namespace platform {

// What the program says when its window has no display to go on, rather than running unseen:
// why, and that --headless plays without a window. The caller then ends the run with code 1.
class NoDisplay {
public:
    // True when DISPLAY or WAYLAND_DISPLAY names a display to try.
    static bool isNamed();

    // Neither DISPLAY nor WAYLAND_DISPLAY is set.
    static void reportUnnamed();

    // The named display could not be opened; `reason` is the video layer's own.
    static void reportCannotOpen(const std::string& reason);
};

}  // namespace platform
