#pragma once

namespace platform {

// Glyph rasterisation quality. Both give grey-level coverage; ADVANCED is accepted for callers
// that ask for it and renders the same way.
struct AntiAliasType {
    static constexpr const char* NORMAL = "normal";
    static constexpr const char* ADVANCED = "advanced";
};

}  // namespace platform
