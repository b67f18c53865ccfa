#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/PrintableText.h"

using platform::PrintableText;

TEST(PrintableText, EscapesWhatWouldCutOrGarbleAMessage) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"data", "data"},
        {"da\0a"s, "da\\x00a"},
        {"line\nnext\ttab\r", "line\\x0Anext\\x09tab\\x0D"},
        {"\x1B[2J", "\\x1B[2J"},
        {"del\x7F", "del\\x7F"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5"},
        {"cut \xC3", "cut \\xC3"},
        {"stray \x80\xBF", "stray \\x80\\xBF"},
        {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PrintableText::of(c.text), c.shown) << c.shown;
}

TEST(PrintableText, ShortensALongTextAndSaysHowLongItWas) {
    const std::string word(15u << 20, 'w');
    const std::string shown = PrintableText::of(word);
    EXPECT_EQ(shown, std::string(PrintableText::DEFAULT_LIMIT, 'w') +
                         "\xE2\x80\xA6 (15728640 bytes in all)");
    EXPECT_EQ(PrintableText::of("abcdef", 6), "abcdef");
    EXPECT_EQ(PrintableText::of("abcdefg", 6), "abcdef\xE2\x80\xA6 (7 bytes in all)");
    // A multi-byte character is never split: it is kept whole or left out.
    EXPECT_EQ(PrintableText::of("ab\xC3\xA9zz", 3), "ab\xC3\xA9\xE2\x80\xA6 (6 bytes in all)");
}

TEST(PrintableText, QuotedPutsTheEscapedTextInDoubleQuotes) {
    using namespace std::string_literals;
    EXPECT_EQ(PrintableText::quoted("id\0x"s), "\"id\\x00x\"");
    EXPECT_EQ(PrintableText::quoted("abcdefg", 3), "\"abc\xE2\x80\xA6 (7 bytes in all)\"");
}
