#pragma once

namespace platform {

// The window-creation flag bits.
struct WindowFlags {
    static constexpr int FULLSCREEN = 0x01;
    static constexpr int RESIZABLE = 0x04;
    static constexpr int HARDWARE = 0x08;
    static constexpr int ALLOW_SHADERS = 0x80;
};

}  // namespace platform
