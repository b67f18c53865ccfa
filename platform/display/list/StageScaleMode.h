#pragma once

namespace platform {

// How the stage maps to the window. With NO_SCALE the stage is as large as the window and
// "resize" follows the window; the other modes keep the stage size and scale the picture.
struct StageScaleMode {
    static constexpr const char* EXACT_FIT = "exactFit";
    static constexpr const char* NO_BORDER = "noBorder";
    static constexpr const char* NO_SCALE = "noScale";
    static constexpr const char* SHOW_ALL = "showAll";
};

}  // namespace platform
