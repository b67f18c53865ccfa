/*
 * Reads a 32-bit integer or a double from the start of a text, using shared helpers for blanks,
 * sign and digits. parseInt builds its value in unsigned arithmetic so that overflow wraps.
 * parseFloat finds where the number ends and hands only that slice to strtod.
 */
#include "platform/runtime/NumberParse.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

// The cast keeps isspace defined for chars above 127.
std::size_t skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    // Letters in base 10 give values of 10 or more and are refused: 'b' gives 11, then -1.
    return v < base ? v : -1;
}

// The position after leading blanks and an optional sign.
std::size_t skipBlanksAndSign(std::string_view text) {
    std::size_t i = skipBlanks(text);
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    return i;
}

bool hexadecimalPrefixAt(std::string_view text, std::size_t i) {
    return text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X";
}

}  // namespace

bool NumberParse::isHexadecimal(std::string_view text) {
    const std::size_t i = skipBlanksAndSign(text);
    // "0x" alone or "0xg" is not hexadecimal, because a digit must follow the prefix.
    return hexadecimalPrefixAt(text, i) && i + 2 < text.size() && digitValue(text[i + 2], 16) >= 0;
}

std::optional<std::int32_t> NumberParse::parseInt(std::string_view text) {
    std::size_t i = skipBlanksAndSign(text);
    const bool negative = i > 0 && text[i - 1] == '-';
    int base = 10;
    if (hexadecimalPrefixAt(text, i)) {
        // For "0xg" only the leading 0 is read, so the result is 0.
        if (!isHexadecimal(text)) return 0;  // the "0" alone
        base = 16;
        i += 2;
    }
    std::uint32_t value = 0;
    std::size_t start = i;
    // Unsigned overflow wraps modulo 2^32: "4294967297" gives 1.
    for (int d; i < text.size() && (d = digitValue(text[i], base)) >= 0; ++i)
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
    if (i == start) return std::nullopt;
    // For "-1", 0u - 1 is 0xFFFFFFFF, which casts to -1.
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

double NumberParse::parseFloat(std::string_view text) {
    std::size_t i = skipBlanks(text);
    std::size_t end = i;
    if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
    std::size_t mantissa = end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    }
    bool hasDigits = false;
    for (std::size_t k = mantissa; k < end; ++k)
        hasDigits |= std::isdigit(static_cast<unsigned char>(text[k])) != 0;
    // "." or "-" alone has no digits and gives NaN.
    if (!hasDigits) return std::nan("");
    // An exponent counts only when digits follow it.
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t e = end + 1;
        if (e < text.size() && (text[e] == '-' || text[e] == '+')) ++e;
        if (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) {
            while (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) ++e;
            // "1e" reads as 1, and "1e+5x" as 100000.
            end = e;
        }
    }
    // strtod gives the infinities for out-of-range exponents, as a float parse should.
    std::string number(text.substr(i, end - i));
    // The slice is copied because strtod needs a terminated string: "  -.5e2x" passes "-.5e2",
    // giving -50.
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace platform
