#include "platform/runtime/PrintableText.h"

#include <cstdint>

namespace platform {

namespace {

// A character that would act on the terminal or reorder the line rather than show: a C1
// control (U+009B is a terminal's CSI, as ESC [ is), a bidirectional embedding, override or
// isolate (they turn the rest of the line around), and the line and paragraph separators.
bool actsOnTheTerminal(std::uint32_t codePoint) {
    return (codePoint >= 0x80 && codePoint <= 0x9F) ||
           (codePoint >= 0x202A && codePoint <= 0x202E) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069) || codePoint == 0x2028 ||
           codePoint == 0x2029;
}

// How many bytes the well-formed UTF-8 sequence starting at `at` takes, or 0 when the bytes
// there are no such sequence (or it is cut off by the end of the text) or encode a character
// that is not to be shown as it is.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    std::size_t length = 0;
    std::uint32_t lowestAllowed = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowestAllowed = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowestAllowed = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowestAllowed = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    std::uint32_t codePoint = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[at + i]);
        if ((next & 0xC0u) != 0x80u) return 0;
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < lowestAllowed || codePoint > 0x10FFFF || surrogate) return 0;
    return actsOnTheTerminal(codePoint) ? 0 : length;
}

void appendEscaped(std::string& out, std::uint8_t byte) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    out += "\\x";
    out += HEX[byte >> 4];
    out += HEX[byte & 0xF];
}

}  // namespace

std::string PrintableText::of(std::string_view text, std::size_t limit) {
    return escaped(text, limit, false);
}

std::string PrintableText::quoted(std::string_view text, std::size_t limit) {
    std::string out(1, '"');
    out += escaped(text, limit, true);
    out += '"';
    return out;
}

std::string PrintableText::escaped(std::string_view text, std::size_t limit, bool inQuotes) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size() && at < limit) {
        const auto byte = static_cast<std::uint8_t>(text[at]);
        if (byte == '\\' || (inQuotes && byte == '"')) {
            out += '\\';
            out += static_cast<char>(byte);
            ++at;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
            ++at;
        } else if (const std::size_t length = byte >= 0x80 ? utf8SequenceLength(text, at) : 0) {
            out.append(text.substr(at, length));
            at += length;
        } else {
            appendEscaped(out, byte);
            ++at;
        }
    }
    if (at < text.size()) out += "\xE2\x80\xA6 (" + std::to_string(text.size()) + " bytes in all)";
    return out;
}

}  // namespace platform
