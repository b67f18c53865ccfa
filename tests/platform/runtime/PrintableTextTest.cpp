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

// Well-formed UTF-8 that a terminal acts on, or that turns the line around, is written byte by
// byte as the control bytes are: a C1 control (U+009B is the terminal's CSI, as "ESC [" is),
// a bidirectional embedding, override or isolate, and the line and paragraph separators. The
// characters just beside those ranges stay as they are.
TEST(PrintableText, EscapesCharactersThatActOnTheTerminalOrTheLinesDirection) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"\xC2\x80", "\\xC2\\x80"},  // U+0080, the first C1 control
        {"csi \xC2\x9B"
         "2J",
         "csi \\xC2\\x9B2J"},              // U+009B
        {"\xC2\x9F", "\\xC2\\x9F"},        // U+009F, the last
        {"\xC2\xA0nbsp", "\xC2\xA0nbsp"},  // U+00A0 shows
        {"a\xE2\x80\xAA"
         "b",
         "a\\xE2\\x80\\xAAb"},  // U+202A left-to-right embedding
        {"txt.\xE2\x80\xAE"
         "gnp",
         "txt.\\xE2\\x80\\xAEgnp"},                                // U+202E right-to-left override
        {"\xE2\x80\xA9", "\\xE2\\x80\\xA9"},                       // U+2029 paragraph separator
        {"one\xE2\x80\xA8two", "one\\xE2\\x80\\xA8two"},           // U+2028 line separator
        {"\xE2\x80\xA7\xE2\x80\xAF", "\xE2\x80\xA7\xE2\x80\xAF"},  // U+2027, U+202F show
        {"\xE2\x81\xA6x\xE2\x81\xA9", "\\xE2\\x81\\xA6x\\xE2\\x81\\xA9"},  // U+2066, U+2069
        {"\xE2\x81\xA5\xE2\x81\xAA", "\xE2\x81\xA5\xE2\x81\xAA"},          // U+2065, U+206A show
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintableText::of(c.text), c.shown) << c.shown;
        EXPECT_EQ(PrintableText::quoted(c.text), "\"" + c.shown + "\"") << c.shown;
    }
}

// A double quote inside a quoted word is escaped, so that the word ends where it seems to end;
// unquoted text keeps its double quotes.
TEST(PrintableText, QuotedEscapesADoubleQuoteInside) {
    EXPECT_EQ(PrintableText::quoted("say \"hi\""), "\"say \\\"hi\\\"\"");
    EXPECT_EQ(PrintableText::quoted("\"\\"), "\"\\\"\\\\\"");
    EXPECT_EQ(PrintableText::of("say \"hi\""), "say \"hi\"");
    EXPECT_EQ(PrintableText::quoted("ab\"cd", 3), "\"ab\\\"\xE2\x80\xA6 (5 bytes in all)\"");
}
