/*
 * Checks that HtmlText::parse turns a small HTML subset into plain characters with one TextFormat
 * per character, and that HtmlText::write and HtmlText::append agree with it. The fixture holds a
 * completed 12-pixel base format and one FormattedText that every parse overwrites. The parse
 * helper returns the result as UTF-8, so formatAt calls after it read back the formats of the last
 * string parsed.
 */
#include <gtest/gtest.h>

#include "platform/display/text/HtmlText.h"
#include "platform/display/text/TextFormatAlign.h"
#include "platform/display/text/Utf8.h"

using platform::FormattedText;
using platform::HtmlText;
using platform::TextFormat;
using platform::Utf8;

namespace {

class HtmlTextTest : public ::testing::Test {
protected:
    HtmlTextTest() {
        TextFormat f;
        f.font = "Base";
        f.size = 12;
        f.color = 0xFFFFFF;
        // The tests dereference bold, italic, underline and align on parsed formats, so they rely
        // on the base coming out of completed with those fields set.
        base = TextFormat::completed(f);
    }

    // Each call replaces the whole contents of text; the entity cases compare exact strings one
    // after another on the same object.
    std::string parse(const std::string& html) {
        HtmlText::parse(html, base, text);
        return Utf8::encode(text.chars());
    }

    TextFormat base;
    FormattedText text;
};

TEST_F(HtmlTextTest, TagsBecomeFormatsOfTheirContent) {
    EXPECT_EQ(
        parse("a<font size='20' color='#FF0000' face=\"Other\">b<b>c</b></font><i>d</i><u>e</u>"),
        "abcde");
    // Index 0 is the 'a' before any tag, so its format is the base unchanged.
    EXPECT_EQ(text.formatAt(0), base);
    EXPECT_EQ(*text.formatAt(1).size, 20);
    EXPECT_EQ(*text.formatAt(1).color, 0xFF0000);
    EXPECT_EQ(*text.formatAt(1).font, "Other");
    EXPECT_FALSE(*text.formatAt(1).bold);
    EXPECT_TRUE(*text.formatAt(2).bold);
    // The 'c' sits inside both <font> and <b>, so it takes bold from one and size 20 from the
    // other.
    EXPECT_EQ(*text.formatAt(2).size, 20);
    EXPECT_TRUE(*text.formatAt(3).italic);
    // The 'd' comes after </font>, so its size falls back to the base 12.
    EXPECT_EQ(*text.formatAt(3).size, 12);
    EXPECT_TRUE(*text.formatAt(4).underline);
}

TEST_F(HtmlTextTest, EntitiesAndBreaksDecode) {
    struct Case {
        const char* html;
        const char* text;
    };
    // Only entities closed by ';' are decoded: a name that is not known, a bare '&' or a '<' that
    // starts no tag stays as literal text, and an eight-digit hex reference stays literal while
    // the seven-digit one is decoded.
    for (Case c : {Case{"&#62; x", "> x"},
                   {"1 a&lt;b &amp; &gt; &quot;&apos;", "1 a<b & > \"'"},
                   {"&#x41;&unknown; & x", "A&unknown; & x"},
                   {"a<br>b<br/>c<BR />", "a\nb\nc\n"},
                   {"a < b", "a < b"},
                   {"x<!-- hidden -->y", "xy"},
                   {"<unknown>kept</unknown>", "kept"},
                   {"dangling <b", "dangling <b"},
                   {"<a <b>x", "x"},
                   {"&#x010FFFF;&#x0010FFFF;", "\xF4\x8F\xBF\xBF&#x0010FFFF;"},  // the longest
                   {"&amp&amp;", "&amp&"},
                   {"", ""}}) {
        EXPECT_EQ(parse(c.html), c.text) << c.html;
    }
}

// 100000 opening <b> tags that are never closed still leave the text intact, with bold in force on
// it.
TEST_F(HtmlTextTest, RunawayNestingKeepsTheTextAndStaysBounded) {
    std::string html;
    for (int i = 0; i < 100000; ++i) html += "<b>";
    html += "deep";
    EXPECT_EQ(parse(html), "deep");
    EXPECT_TRUE(*text.formatAt(0).bold);
}

TEST_F(HtmlTextTest, ParagraphsStartLinesAndCarryAlignment) {
    // "</p><p>" gives a single break between the paragraphs and none follows the last; index 2 is
    // 'b' because index 1 is that break.
    EXPECT_EQ(parse("<p align='center'>a</p><p>b</p>"), "a\nb");
    EXPECT_EQ(*text.formatAt(0).align, "center");
    EXPECT_EQ(*text.formatAt(2).align, "left");
    // Text before a paragraph is set on its own line.
    EXPECT_EQ(parse("x<p>y</p>"), "x\ny");
    // A <br> that already ends a paragraph adds no second break.
    EXPECT_EQ(parse("<p>y<br></p>z"), "y\nz");
}

TEST_F(HtmlTextTest, LogLinesAppendAndReadBack) {
    // The way a log appends lines: what was read, plus one more line and a break.
    std::string html;
    // Each round parses the HTML written so far plus one new line, then writes it back; the next
    // round builds on that output.
    for (const char* line : {"<font size='12' color='#FFFF00'><b>[WARNING] x</b></font>",
                             "<font size='12' color='#FFFFFF'>1 a&lt;b</font>"}) {
        parse(html + line + "<br>");
        html = HtmlText::write(text, base);
    }
    parse(html);
    EXPECT_EQ(Utf8::encode(text.chars()), "[WARNING] x\n1 a<b\n");
    EXPECT_TRUE(*text.formatAt(0).bold);
    EXPECT_EQ(*text.formatAt(0).color, 0xFFFF00);
    // "[WARNING] x" holds 11 characters and its break is index 11, so index 12 is the '1' of the
    // second line.
    EXPECT_FALSE(*text.formatAt(12).bold);
    EXPECT_EQ(*text.formatAt(12).color, 0xFFFFFF);
}

TEST_F(HtmlTextTest, WritingThenReadingKeepsTextAndFormats) {
    // A relative size "+4" on the base 12 becomes 16 at index 1 ('g'). The paragraph end puts a
    // break at index 3, so the "it" fills indices 4 and 5 and the link 'l' is at index 6.
    parse(
        "<p align='right'>r<font color='#00FF00' size='+4'>g&amp;</font></p><i>it</i><a href='u'>l</a>\r\nx\ry");
    FormattedText first = text;
    parse(HtmlText::write(first, base));
    ASSERT_EQ(text.chars(), first.chars());
    for (int i = 0; i < text.length(); ++i) EXPECT_EQ(text.formatAt(i), first.formatAt(i)) << i;
    EXPECT_EQ(*text.formatAt(1).size, 16);
    EXPECT_EQ(*text.formatAt(6).url, "u");
}

}  // namespace

namespace {

// Reading more HTML after a clean end gives what reading the whole at once gives; an end that
// is not clean is reported, so callers read the whole again.
TEST_F(HtmlTextTest, AppendingAfterACleanEndMatchesReadingTheWhole) {
    struct Case {
        const char* first;
        const char* more;
        bool clean;
    };
    for (Case c : {Case{"<b>a</b><br>", "<i>b</i><br>", true},
                   {"a<br>", "<p>b</p>", true},
                   {"<font color='#FF0000'>a<br>", "b<br>", false},  // tag still open
                   {"<p>a</p>", "b<br>", false},                     // line still pending
                   {"a &amp", "; b<br>", false},
                   {"x<!-- open", " -->y<br>", false},
                   {"plain", "<br>", false}}) {
        FormattedText whole;
        HtmlText::parse(std::string(c.first) + c.more, base, whole);
        // The return value of parse reports whether the input ended cleanly: all tags closed, no
        // entity or comment open, and no line still pending.
        EXPECT_EQ(HtmlText::parse(c.first, base, text), c.clean) << c.first;
        if (!c.clean) continue;
        // Append is used only after a clean end. Its result is compared character by character
        // with parsing the joined string in one go.
        HtmlText::append(c.more, base, text);
        ASSERT_EQ(text.chars(), whole.chars()) << c.first;
        for (int i = 0; i < text.length(); ++i)
            EXPECT_EQ(text.formatAt(i), whole.formatAt(i)) << c.first;
    }
    // appendable checks a string on its own: it must end with a <br> after all tags are closed,
    // and a paragraph ending it does not count.
    EXPECT_TRUE(HtmlText::appendable("<b>x</b><br>"));
    EXPECT_FALSE(HtmlText::appendable("<p align=\"center\">x</p>"));
    EXPECT_FALSE(HtmlText::appendable("x"));
}

}  // namespace
