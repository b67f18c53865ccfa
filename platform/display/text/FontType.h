#pragma once

namespace platform {

// Where a font comes from: the program's own data or the system.
struct FontType {
    static constexpr const char* EMBEDDED = "embedded";
    static constexpr const char* DEVICE = "device";
};

}  // namespace platform
