#pragma once

namespace platform {

// Whether the window covers the screen.
struct StageDisplayState {
    static constexpr const char* NORMAL = "normal";
    static constexpr const char* FULL_SCREEN = "fullScreen";
    static constexpr const char* FULL_SCREEN_INTERACTIVE = "fullScreenInteractive";
};

}  // namespace platform
