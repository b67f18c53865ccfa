#pragma once

namespace platform {

// How drawn pixels combine with what is already in the target.
enum class BlendMode {
    NORMAL,
    LAYER,
    ADD,
    SUBTRACT,
    MULTIPLY,
    SCREEN,
    LIGHTEN,
    DARKEN,
    DIFFERENCE,
    INVERT,
    OVERLAY,
    HARDLIGHT,
    ALPHA,
    ERASE,
    SHADER,
};

}  // namespace platform
