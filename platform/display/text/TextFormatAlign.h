#pragma once

namespace platform {

// Paragraph alignment values of a TextFormat. They are plain strings so that values read or
// written by name compare directly with what callers pass.
struct TextFormatAlign {
    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* JUSTIFY = "justify";
};

}  // namespace platform
