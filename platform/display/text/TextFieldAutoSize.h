#pragma once

namespace platform {

// How a TextField resizes itself around its text. NONE keeps the size as set; the others fit
// the height to the text and, without word wrap, the width too, keeping the left edge, the
// centre or the right edge in place.
struct TextFieldAutoSize {
    static constexpr const char* NONE = "none";
    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
};

}  // namespace platform
