#pragma once

#include <string>
#include <string_view>

namespace platform {

// Conversions between UTF-8 text (what callers hold) and code points (what layout indexes).
// Malformed bytes decode to U+FFFD, one per byte, so any input gives a usable result.
struct Utf8 {
    static std::u32string decode(std::string_view text);
    static std::string encode(std::u32string_view text);
    static void append(std::string& out, char32_t c);
};

}  // namespace platform
