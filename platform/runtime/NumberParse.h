#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// The runtime's standard parses of numbers at the start of a text.
class NumberParse {
public:
    // Leading blanks, an optional sign, then decimal digits, or "0x"/"0X" and hexadecimal
    // digits; stops at the first other character. No digits: nothing. Wraps at 32 bits.
    static std::optional<std::int32_t> parseInt(std::string_view text);
    // Whether parseInt reads the text in hexadecimal: after leading blanks and an optional
    // sign, "0x" or "0X" and a hexadecimal digit.
    static bool isHexadecimal(std::string_view text);
    // Leading blanks, then the longest decimal number (sign, digits, point, exponent) at the
    // start of the text; NaN when there is none.
    static double parseFloat(std::string_view text);
};

}  // namespace platform
