/*
 * Checks TextField drawing by scanning the bitmap it renders for ink, together with its layout
 * metrics, format ranges, scrolling, HTML appending and keyboard, mouse and clipboard editing sent
 * through a Stage. inkOf and inkBands count a pixel as ink when its alpha is at least 128. The
 * field helper builds a single-line field: embedded 20-pixel "Test Sans", black, 40 high, with the
 * width and alignment given. InputFieldTest adds a stage, a focused input field and a count of
 * CHANGE events.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TextTestFonts.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/MouseEvent.h"
#include "platform/display/list/Stage.h"
#include "platform/display/text/TextField.h"
#include "platform/display/text/TextFieldAutoSize.h"
#include "platform/display/text/TextFieldType.h"
#include "platform/display/text/TextFormatAlign.h"

using platform::BitmapData;
using platform::Event;
using platform::make;
using platform::Matrix;
using platform::Ref;
using platform::Stage;
using platform::TextField;
using platform::TextFieldAutoSize;
using platform::TextFieldType;
using platform::TextFormat;
using platform::TextFormatAlign;

namespace {

// Where a bitmap has ink: the first and last column and row with a visible pixel.
struct Ink {
    // -1 means no ink was found; any() tests only left because all four are set together.
    int left = -1, right = -1, top = -1, bottom = -1;
    bool any() const { return left >= 0; }
    double centerX() const { return (left + right) / 2.0; }
};

// Columns x0 up to but not including x1 are scanned, and a negative x1 means the full width. Rows
// go top to bottom, so the first inked row sets top and the last sets bottom.
Ink inkOf(const BitmapData& b, int x0 = 0, int x1 = -1) {
    Ink ink;
    if (x1 < 0) x1 = b.get_width();
    for (int y = 0; y < b.get_height(); ++y)
        for (int x = x0; x < x1; ++x) {
            // The top byte of the 32-bit pixel is alpha; the border test below reads opaque blue
            // as 0xFF0000FF.
            if ((static_cast<unsigned>(b.getPixel32(x, y)) >> 24) < 128) continue;
            if (!ink.any() || x < ink.left) ink.left = x;
            ink.right = std::max(ink.right, x);
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
        }
    return ink;
}

// Number of separate bands of rows that hold ink: one per line of text shown.
int inkBands(const BitmapData& b) {
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < b.get_height(); ++y) {
        bool inked = false;
        for (int x = 0; x < b.get_width() && !inked; ++x)
            inked = (static_cast<unsigned>(b.getPixel32(x, y)) >> 24) >= 128;
        // A band is counted where an inked row follows a blank one, so lines of text need a blank
        // row between them to count apart.
        if (inked && !inBand) ++bands;
        inBand = inked;
    }
    return bands;
}

class TextFieldTest : public text_test::FontFixture {
protected:
    Ref<TextField> field(const std::string& text, double width = 200,
                         const char* align = TextFormatAlign::LEFT) {
        auto f = make<TextField>();
        TextFormat format;
        format.font = "Test Sans";
        format.size = 20;
        format.color = 0x000000;
        format.align = align;
        f->set_defaultTextFormat(format);
        // Without embedFonts the field would not be drawn with the test font that the fixture
        // provides.
        f->set_embedFonts(true);
        f->set_width(width);
        f->set_height(40);
        f->set_text(text);
        return f;
    }
};

TEST_F(TextFieldTest, AlignmentPlacesInkInsideTheGutters) {
    // The edge each alignment fixes, where it should be; glyph bearings allow a few pixels.
    struct Case {
        const char* align;
        double (*measure)(const Ink&);
        double expected;
    };
    // In a 200-wide field the expected values are the 2-pixel left gutter, column 197 just inside
    // the right gutter, and 99.5, the middle of columns 0 to 199.
    for (Case c : {Case{TextFormatAlign::LEFT, [](const Ink& i) { return double(i.left); }, 2},
                   {TextFormatAlign::RIGHT, [](const Ink& i) { return double(i.right); }, 197},
                   {TextFormatAlign::CENTER, [](const Ink& i) { return i.centerX(); }, 99.5}}) {
        auto f = field("Hello", 200, c.align);
        Ink ink = inkOf(*f->bitmap());
        ASSERT_TRUE(ink.any()) << c.align;
        EXPECT_NEAR(c.measure(ink), c.expected, 3) << c.align;
        // The top gutter keeps ink off the first two rows.
        EXPECT_GE(ink.top, 2) << c.align;
    }
}

TEST_F(TextFieldTest, WordWrapShowsOneInkBandPerLine) {
    auto f = field("Hold Back Dull Folk Tall Bell", 90);  // no dots or gaps inside a line
    f->set_height(400);
    f->set_multiline(true);
    f->set_wordWrap(true);
    int lines = f->get_numLines();
    EXPECT_GE(lines, 3);
    EXPECT_EQ(inkBands(*f->bitmap()), lines);
    // With a width of 90, wrapped ink stays left of the right gutter and textWidth stays within 90
    // minus two 2-pixel gutters.
    EXPECT_LE(inkOf(*f->bitmap()).right, 90 - 2);
    EXPECT_LE(f->get_textWidth(), 90 - 4);
    // Turning wrap off lays the same text out again as one line.
    f->set_wordWrap(false);
    EXPECT_EQ(f->get_numLines(), 1);
    EXPECT_EQ(inkBands(*f->bitmap()), 1);
}

TEST_F(TextFieldTest, AutoSizeFitsTheFieldAroundItsTextKeepingTheChosenEdge) {
    struct Case {
        const char* mode;
        double anchor;
    };  // anchor: 0 left, 0.5 centre, 1 right edge
    for (Case c : {Case{TextFieldAutoSize::LEFT, 0},
                   {TextFieldAutoSize::CENTER, 0.5},
                   {TextFieldAutoSize::RIGHT, 1}}) {
        auto f = field("Wide text", 300);
        f->set_x(50);
        // This is the x of the edge that must not move; for CENTER it is 50 + 300 * 0.5 = 200, so
        // x + width / 2 must still equal 200 after resizing.
        double before = 50 + 300 * c.anchor;
        f->set_autoSize(c.mode);
        double width = f->get_width();
        // Auto-size makes the field the size of its text plus 2 pixels of gutter on each side.
        EXPECT_DOUBLE_EQ(width, f->get_textWidth() + 4) << c.mode;
        EXPECT_DOUBLE_EQ(f->get_height(), f->get_textHeight() + 4) << c.mode;
        EXPECT_DOUBLE_EQ(f->get_x() + width * c.anchor, before) << c.mode;
        Ink ink = inkOf(*f->bitmap());
        EXPECT_LE(ink.right, static_cast<int>(width) - 1) << c.mode;
        EXPECT_NEAR(ink.left, 2, 2) << c.mode;
    }
}

TEST_F(TextFieldTest, AutoSizeWithWordWrapKeepsTheWidthAndFitsTheHeight) {
    auto f = field("one two three four", 80);
    f->set_wordWrap(true);
    f->set_autoSize(TextFieldAutoSize::LEFT);
    // With word wrap on, auto-size keeps the 80-pixel width and changes only the height.
    EXPECT_EQ(f->get_width(), 80);
    EXPECT_GT(f->get_numLines(), 1);
    EXPECT_DOUBLE_EQ(f->get_height(), f->get_textHeight() + 4);
}

TEST_F(TextFieldTest, FormatRangesColourTheirCharactersOnly) {
    auto f = field("MMMMMMMM");
    TextFormat red;
    red.color = 0xFF0000;
    // The range is half-open, so characters 0 to 3 turn red.
    f->setTextFormat(red, 0, 4);
    TextFormat bold;
    bold.bold = true;  // sets bold only: the colours stay as they are
    f->setTextFormat(bold, 2, 6);
    const auto& bmp = *f->bitmap();
    // This is the left edge of character 4, where red gives way to black; the scans below leave
    // out one column on either side of it.
    double split = f->getCharBoundaries(4)->x;
    auto reddest = [&](int x0, int x1) {
        int best = -1;
        for (int y = 0; y < bmp.get_height(); ++y)
            for (int x = x0; x < x1; ++x) {
                unsigned p = static_cast<unsigned>(bmp.getPixel32(x, y));
                // Among fully opaque pixels it keeps the highest red channel, so 255 means a red
                // glyph and 0 means only black ink.
                if ((p >> 24) == 255) best = std::max(best, static_cast<int>((p >> 16) & 0xFF));
            }
        return best;
    };
    EXPECT_EQ(reddest(0, static_cast<int>(split) - 1), 255);
    EXPECT_EQ(reddest(static_cast<int>(split) + 1, bmp.get_width()), 0);
    EXPECT_EQ(*f->getTextFormat(0, 4)->color, 0xFF0000);
    // Over 0 to 8 the colours differ, so the merged format leaves color unset.
    EXPECT_FALSE(f->getTextFormat(0, 8)->color.has_value());  // the span disagrees
    EXPECT_TRUE(*f->getTextFormat(2, 6)->bold);
    EXPECT_EQ(*f->getTextFormat(4, 6)->color, 0x000000);
}

TEST_F(TextFieldTest, BackgroundBorderAndUnderlineArePainted) {
    auto f = field("ab");
    f->set_height(30);
    // This is measured before underlining, so the two bottoms can be compared.
    int plainBottom = inkOf(*f->bitmap()).bottom;
    TextFormat underline;
    underline.underline = true;
    f->setTextFormat(underline);
    EXPECT_GT(inkOf(*f->bitmap()).bottom, plainBottom);  // the line lies below the baseline
    f->set_background(true);
    f->set_backgroundColor(0x00FF00);
    f->set_border(true);
    f->set_borderColor(0x0000FF);
    const auto& b = *f->bitmap();
    // Both corners show the border colour, and a point right of the short text "ab" shows the
    // background.
    EXPECT_EQ(static_cast<unsigned>(b.getPixel32(0, 0)), 0xFF0000FFu);
    EXPECT_EQ(static_cast<unsigned>(b.getPixel32(199, 29)), 0xFF0000FFu);
    EXPECT_EQ(static_cast<unsigned>(b.getPixel32(150, 15)), 0xFF00FF00u);
}

TEST_F(TextFieldTest, RangeEndLeftOutRunsToTheEndOfTheText) {
    auto f = field("abcd");
    TextFormat red;
    red.color = 0xFF0000;
    // An end of -1 runs the range to the end of the text.
    f->setTextFormat(red, 2, -1);
    EXPECT_EQ(*f->getTextFormat(2, 4)->color, 0xFF0000);
    EXPECT_EQ(*f->getTextFormat(0, 2)->color, 0);
    f->setTextFormat(red, 9, 12);  // beyond the text: nothing
    f->setTextFormat(red);         // whole text
    EXPECT_EQ(*f->getTextFormat()->color, 0xFF0000);
}

TEST_F(TextFieldTest, OutlandishSizesStillGiveADrawablePicture) {
    auto f = field("x");
    struct Case {
        double width, height;
        int pictureWidth, pictureHeight;
    };
    // The cases expect a huge width to be capped, and NaN, infinite, negative or sub-pixel sizes
    // to still give at least a 1 by 1 picture.
    for (Case c : {Case{1e12, 10, 8192, 10}, {NAN, INFINITY, 1, 1}, {-5, 0.2, 1, 1}}) {
        f->set_width(c.width);
        f->set_height(c.height);
        EXPECT_EQ(f->bitmap()->get_width(), c.pictureWidth) << c.width;
        EXPECT_EQ(f->bitmap()->get_height(), c.pictureHeight) << c.height;
    }
}

TEST_F(TextFieldTest, EmptyTextHasZeroTextHeightAndOneLine) {
    auto f = field("");
    // The text has no height, yet one line still exists for the caret.
    EXPECT_EQ(f->get_textHeight(), 0);
    EXPECT_EQ(f->get_textWidth(), 0);
    EXPECT_EQ(f->get_numLines(), 1);
    EXPECT_FALSE(inkOf(*f->bitmap()).any());
}

TEST_F(TextFieldTest, ScrollingShowsLaterLines) {
    auto f = field("1\n2\n3\n4\n5");
    f->set_multiline(true);
    double line = f->getLineMetrics(0).height;
    // Two lines plus 4 pixels of gutter fit, so with five lines maxScrollV is 5 - 2 + 1 = 4 and
    // the bottom visible line is 2.
    f->set_height(2 * line + 4);
    EXPECT_EQ(f->get_maxScrollV(), 4);
    EXPECT_EQ(f->get_bottomScrollV(), 2);
    // Values past the end are clamped to 4, and the visible lines become 4 and 5.
    f->set_scrollV(99);
    EXPECT_EQ(f->get_scrollV(), 4);
    EXPECT_EQ(f->get_bottomScrollV(), 5);
    EXPECT_EQ(inkBands(*f->bitmap()), 2);
    f->dispatchEvent(
        make<platform::MouseEvent>(platform::MouseEvent::MOUSE_WHEEL, true, false, 0, 0, 0, 0, 2));
    EXPECT_EQ(f->get_scrollV(), 2);  // two notches back
    // Values below 1 are clamped to 1.
    f->set_scrollV(0);
    EXPECT_EQ(f->get_scrollV(), 1);
    f->set_height(3);  // not even one line fits: the last line is as far as it scrolls
    EXPECT_EQ(f->get_maxScrollV(), 5);
    f->set_scrollV(9);
    // Scrolled to the last line, the point falls on line index 4, which is zero-based.
    EXPECT_EQ(f->getLineIndexAtPoint(5, 3), 4);
    // Empty text leaves a single line, so no scrolling is possible.
    f->set_text("");
    EXPECT_EQ(f->get_maxScrollV(), 1);
}

TEST_F(TextFieldTest, HtmlTextAppendsLikeALog) {
    auto f = field("");
    f->set_multiline(true);
    f->set_wordWrap(true);
    // Each round reads htmlText back and adds one line; three lines that each end in a break give
    // four lines, the last one empty.
    for (int i = 0; i < 3; ++i)
        f->set_htmlText(f->get_htmlText() + "<font size='12' color='#FF0000'><b>line &lt;" +
                        std::to_string(i) + "&gt;</b></font><br>");
    EXPECT_EQ(f->get_text(), "line <0>\nline <1>\nline <2>\n");
    EXPECT_EQ(f->get_numLines(), 4);
    EXPECT_EQ(*f->getTextFormat(0, 8)->size, 12);
    EXPECT_TRUE(*f->getTextFormat(0, 8)->bold);
}

TEST_F(TextFieldTest, HtmlSetAfterOtherChangesIsReadWhole) {
    auto f = field("");
    f->set_htmlText("<b>a</b><br>");
    f->set_text("plain<br>");  // the text changed: the HTML read before no longer holds
    f->set_htmlText("<b>a</b><br>b");
    EXPECT_EQ(f->get_text(), "a\nb");
    f->set_htmlText("<font color='#FF0000'>x");  // left open: what follows is read whole
    f->set_htmlText("<font color='#FF0000'>x</font>y");
    // Index 1 is 'y', after </font>, so it is black again; the whole string was read, not appended
    // to the red "x".
    EXPECT_EQ(*f->getTextFormat(1, 2)->color, 0);
}

TEST_F(TextFieldTest, DrawingIntoABitmapFollowsTheMatrix) {
    auto f = field("Hello");
    auto target = make<BitmapData>(300, 100, true, 0);
    Matrix m;
    m.translate(40, 30);
    target->draw(*f, &m);
    Ink drawn = inkOf(*target);
    Ink own = inkOf(*f->bitmap());
    ASSERT_TRUE(drawn.any());
    EXPECT_EQ(drawn.left, own.left + 40);
    EXPECT_EQ(drawn.top, own.top + 30);
}

class InputFieldTest : public TextFieldTest {
protected:
    // If the base fixture skipped the test, no stage is built. Otherwise the input field is put on
    // a 400 by 100 stage and focused, so the stage's text and key events reach it.
    void SetUp() override {
        TextFieldTest::SetUp();
        if (IsSkipped()) return;
        stage = make<Stage>(400, 100);
        input = field("");
        input->set_type(TextFieldType::INPUT);
        stage->addChild(input);
        stage->set_focus(input);
        input->addEventListener(Event::CHANGE, [this](Event*) { ++changes; });
    }
    // Each call sends one key press: the key going down, then up.
    void key(int code, bool shift = false) {
        stage->handleKey(true, code, 0, 0, false, false, shift);
        stage->handleKey(false, code, 0, 0, false, false, shift);
    }

    Ref<Stage> stage;
    Ref<TextField> input;
    int changes = 0;
};

TEST_F(InputFieldTest, TypingEditsAtTheCaret) {
    stage->handleTextInput("helo");
    EXPECT_EQ(input->get_text(), "helo");
    EXPECT_EQ(input->get_caretIndex(), 4);
    key(37);  // left
    stage->handleTextInput("l");
    EXPECT_EQ(input->get_text(), "hello");
    key(8);  // backspace
    EXPECT_EQ(input->get_text(), "helo");
    key(36);  // home
    key(46);  // delete
    EXPECT_EQ(input->get_text(), "elo");
    // There are four changes: the one "helo" string counts once, then "l", backspace and delete
    // once each.
    EXPECT_EQ(changes, 4);
    stage->handleTextInput("\n");  // single line: Enter types nothing
    EXPECT_EQ(input->get_text(), "elo");
}

TEST_F(InputFieldTest, SelectionIsReplacedByTyping) {
    stage->handleTextInput("abcdef");
    // Shift with left twice stretches the selection from the caret at 6 back to 4.
    key(37, true);
    key(37, true);
    EXPECT_EQ(input->get_selectionBeginIndex(), 4);
    EXPECT_EQ(input->get_selectionEndIndex(), 6);
    stage->handleTextInput("X");
    EXPECT_EQ(input->get_text(), "abcdX");
    input->setSelection(1, 3);
    // Backspace removes the selected "bc" from "abcdX".
    key(8);
    EXPECT_EQ(input->get_text(), "adX");
    input->setSelection(input->get_length(), input->get_length());
    EXPECT_EQ(input->get_caretIndex(), 3);
}

TEST_F(InputFieldTest, MaxCharsLimitsTypingButNotCode) {
    input->set_maxChars(3);
    // Typing is cut at 3 characters, but set_text ignores maxChars.
    stage->handleTextInput("abcdef");
    EXPECT_EQ(input->get_text(), "abc");
    input->set_text("longer text");
    EXPECT_EQ(input->get_text(), "longer text");
}

TEST_F(InputFieldTest, DynamicFieldsIgnoreTyping) {
    // A dynamic field neither takes typing nor sends CHANGE.
    input->set_type(TextFieldType::DYNAMIC);
    stage->handleTextInput("abc");
    EXPECT_EQ(input->get_text(), "");
    EXPECT_EQ(changes, 0);
}

TEST_F(InputFieldTest, FocusedInputFieldShowsACaret) {
    // A focused input field draws a caret even on an empty line; the caret goes once focus is
    // removed.
    EXPECT_TRUE(inkOf(*input->bitmap()).any());  // the caret, on an empty line
    stage->set_focus(nullptr);
    EXPECT_FALSE(inkOf(*input->bitmap()).any());
}

}  // namespace

namespace {

TEST_F(InputFieldTest, ClickPlacesTheCaretAndDraggingSelects) {
    input->set_text("abcdef");
    stage->set_focus(nullptr);
    // This points one pixel inside the left edge of character index, so a click there lands on
    // that character.
    auto at = [this](int index) { return input->getCharBoundaries(index)->x + 1; };
    stage->handleMouseMove(at(3), 10);
    // Pressing the button focuses the field and puts the caret at 3; moving while it is held then
    // selects 3 to 5.
    stage->handleMouseButton(0, true);
    EXPECT_EQ(stage->get_focus(), input.get());
    EXPECT_EQ(input->get_caretIndex(), 3);
    stage->handleMouseMove(at(5), 10);
    stage->handleMouseButton(0, false);
    EXPECT_EQ(input->get_selectionBeginIndex(), 3);
    EXPECT_EQ(input->get_selectionEndIndex(), 5);
    stage->handleMouseMove(at(1), 10);  // the button is up: no more selecting
    EXPECT_EQ(input->get_selectionBeginIndex(), 3);
}

}  // namespace

namespace {

TEST_F(InputFieldTest, CopyCutAndPasteGoThroughTheClipboard) {
    // This sends only the key going down, with the ctrl flag set.
    auto ctrl = [this](int code) { stage->handleKey(true, code, 0, 0, true); };
    stage->handleTextInput("one two");
    input->setSelection(0, 3);
    ctrl(67);  // copy
    EXPECT_EQ(input->get_text(), "one two");
    input->setSelection(7, 7);
    ctrl(86);  // paste
    EXPECT_EQ(input->get_text(), "one twoone");
    input->setSelection(0, 4);
    ctrl(88);  // cut
    EXPECT_EQ(input->get_text(), "twoone");
    std::string system;
    // The first function supplies text to paste and the second receives copied text, replacing the
    // field's own clipboard.
    TextField::setClipboard([] { return std::string("sys\ntem"); },
                            [&system](const std::string& t) { system = t; });
    input->setSelection(0, 3);
    ctrl(67);
    EXPECT_EQ(system, "two");
    input->setSelection(6, 6);
    ctrl(86);  // the line break is dropped in a single-line field
    EXPECT_EQ(input->get_text(), "twoonesystem");
    // The clipboard functions are set through TextField rather than on this field, so they are
    // cleared before the test ends.
    TextField::setClipboard(nullptr, nullptr);
}

}  // namespace
