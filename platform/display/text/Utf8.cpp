/*
 * Converts between UTF-8 bytes and code points. decode reads one sequence at a time. A bad lead, a
 * truncated tail, a bad continuation byte, an overlong form, a surrogate or a value above U+10FFFF
 * each emit one U+FFFD and advance a single byte, so the following bytes get their own chance to
 * start a sequence. append encodes one code point, first replacing values UTF-8 cannot carry with
 * U+FFFD, and encode applies it across a string.
 */
#include "platform/display/text/Utf8.h"

namespace platform {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Length of the sequence a lead byte starts, 0 for a byte that cannot start one.
int sequenceLength(unsigned char lead) {
    // Leads C0 and C1 are refused because they could only start overlong two-byte forms; leads
    // above F4 would exceed U+10FFFF.
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

std::u32string Utf8::decode(std::string_view text) {
    std::u32string out;
    // Each input byte yields at most one code point, so this is an upper bound.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int len = sequenceLength(lead);
        if (len == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if (len == 0 || i + len > text.size()) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits; for len 3 it is 0xFF >> 4 = 0x0F, the low four
        // bits.
        char32_t c = lead & (0xFF >> (len + 1));
        bool valid = true;
        for (int k = 1; k < len; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            // A bad continuation byte is still shifted in, but the result is rejected below.
            if ((next & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        // Two-byte sequences need no overlong check, because their leads C0 and C1 were already
        // refused.
        bool overlong = (len == 3 && c < 0x800) || (len == 4 && c < 0x10000);
        if (!valid || overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        out.push_back(c);
        i += len;
    }
    return out;
}

void Utf8::append(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = REPLACEMENT;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Utf8::encode(std::u32string_view text) {
    std::string out;
    // Each code point needs at least one byte, so this is a lower bound.
    out.reserve(text.size());
    for (char32_t c : text) append(out, c);
    return out;
}

}  // namespace platform
