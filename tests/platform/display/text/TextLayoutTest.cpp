#include <gtest/gtest.h>

#include <cmath>

#include "TextTestFonts.h"
#include "platform/display/text/TextFormatAlign.h"
#include "platform/display/text/TextLayout.h"
#include "platform/display/text/Utf8.h"

using platform::FormattedText;
using platform::TextFormat;
using platform::TextFormatAlign;
using platform::TextLayout;

namespace {

class TextLayoutTest : public text_test::FontFixture {
protected:
    TextFormat format(const char* align = TextFormatAlign::LEFT) {
        TextFormat f;
        f.font = "Test Sans";
        f.size = 20;
        f.align = align;
        return TextFormat::completed(f);
    }

    TextLayout& layout(const std::string& text, double width, bool wordWrap,
                       const char* align = TextFormatAlign::LEFT) {
        content.clear();
        content.replace(0, 0, platform::Utf8::decode(text), format(align));
        result.build(content, format(align), wordWrap, width);
        return result;
    }

    // Width of a text on one line, as the layout measures it.
    double widthOf(const std::string& text) { return layout(text, 1000, false).textWidth(); }

    FormattedText content;
    TextLayout result;
};

TEST_F(TextLayoutTest, LineBreaksSplitLinesWhateverTheirForm) {
    struct Case {
        const char* text;
        int lines;
    };
    for (Case c : {Case{"one", 1},
                   {"a\nb", 2},
                   {"a\rb", 2},
                   {"a\r\nb", 2},
                   {"a\n", 2},
                   {"a\n\nb", 3},
                   {"", 1}}) {
        EXPECT_EQ(layout(c.text, 400, false).numLines(), c.lines) << c.text;
    }
}

TEST_F(TextLayoutTest, EmptyTextHasNoHeightButOneLine) {
    auto& l = layout("", 100, true);
    EXPECT_EQ(l.textHeight(), 0);
    EXPECT_EQ(l.textWidth(), 0);
    EXPECT_GT(l.lineMetrics(0).height, 0);  // the caret still has a line to sit on
}

TEST_F(TextLayoutTest, GutterPlacesTheFirstLineTwoPixelsIn) {
    auto& l = layout("Hello", 200, false);
    EXPECT_EQ(l.lines()[0].x, 2);
    EXPECT_EQ(l.lines()[0].y, 2);
    EXPECT_EQ(l.charX(0), 2);
}

TEST_F(TextLayoutTest, WordWrapBreaksAfterTheLastWordThatFits) {
    double twoWords = widthOf("alpha beta");
    // Exactly room for two words plus the gutters: the third goes to a new line.
    auto& l = layout("alpha beta gamma", twoWords + 4, true);
    ASSERT_EQ(l.numLines(), 2);
    EXPECT_EQ(l.lines()[0].begin, 0);
    EXPECT_EQ(l.lines()[1].begin, 11);            // "gamma"
    EXPECT_EQ(l.lineMetrics(0).width, twoWords);  // the trailing blank does not count
    // One pixel less and "beta" no longer fits either.
    EXPECT_EQ(layout("alpha beta gamma", twoWords + 3, true).numLines(), 3);
    // Without word wrap nothing breaks.
    EXPECT_EQ(layout("alpha beta gamma", twoWords + 3, false).numLines(), 1);
}

TEST_F(TextLayoutTest, WordLongerThanTheLineBreaksBetweenCharacters) {
    double w = widthOf("abcd");
    auto& l = layout("abcdefgh", w + 4, true);
    ASSERT_EQ(l.numLines(), 2);
    EXPECT_EQ(l.lines()[1].begin, 4);
    // A field too narrow for any character still makes progress, one per line.
    EXPECT_EQ(layout("abc", 1, true).numLines(), 3);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInsideTheGutters) {
    double w = widthOf("mid");
    struct Case {
        const char* align;
        double x;
    };
    for (Case c : {Case{TextFormatAlign::LEFT, 2},
                   {TextFormatAlign::CENTER, 2 + std::floor((196 - w) / 2)},
                   {TextFormatAlign::RIGHT, 198 - w},
                   {TextFormatAlign::JUSTIFY, 2}}) {
        EXPECT_EQ(layout("mid", 200, true, c.align).lineMetrics(0).x, c.x) << c.align;
    }
}

TEST_F(TextLayoutTest, JustifySpreadsBlanksOnEveryLineButTheParagraphsLast) {
    double twoWords = widthOf("alpha beta");
    auto& l = layout("alpha beta gamma", twoWords + 24, true, TextFormatAlign::JUSTIFY);
    ASSERT_EQ(l.numLines(), 2);
    // "beta" ends flush with the right gutter; the blank took the 20 spare pixels.
    EXPECT_DOUBLE_EQ(l.charX(9) + l.charAdvance(9), twoWords + 24 - 2);
    EXPECT_EQ(l.charX(11), 2);  // the last line stays left
}

TEST_F(TextLayoutTest, TextHeightSumsLinesAndLeadingBetweenThem) {
    double one = layout("a", 100, false).textHeight();
    EXPECT_GT(one, 15);
    EXPECT_DOUBLE_EQ(layout("a\nb\nc", 100, false).textHeight(), 3 * one);
    TextFormat spaced = format();
    spaced.leading = 5;
    content.clear();
    content.replace(0, 0, U"a\nb\nc", spaced);
    result.build(content, spaced, false, 100);
    EXPECT_DOUBLE_EQ(result.textHeight(), 3 * one + 2 * 5);  // no leading below the last line
    EXPECT_DOUBLE_EQ(result.lines()[1].y, 2 + one + 5);
}

TEST_F(TextLayoutTest, LargerCharactersMakeTheirLineTaller) {
    content.clear();
    TextFormat big = format();
    big.size = 40;
    content.replace(0, 0, U"ab\ncd", format());
    content.applyFormat(1, 2, big);
    result.build(content, format(), false, 300);
    EXPECT_GT(result.lineMetrics(0).ascent, result.lineMetrics(1).ascent * 1.5);
}

TEST_F(TextLayoutTest, CharIndexNearFindsTheCharacterUnderAPoint) {
    auto& l = layout("ab\ncd", 200, false);
    EXPECT_EQ(l.charIndexNear(0, 0), 0);
    EXPECT_EQ(l.charIndexNear(l.charX(1) + 1, 3), 1);
    EXPECT_EQ(l.charIndexNear(500, 3), 2);  // past the end of the first line
    EXPECT_EQ(l.charIndexNear(0, l.lines()[1].y + 1), 3);
    EXPECT_EQ(l.lineOfChar(4), 1);
    EXPECT_EQ(l.lineOfChar(2), 0);
}

}  // namespace
