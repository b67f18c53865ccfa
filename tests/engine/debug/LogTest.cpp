/*
 * Tests the debugger log window's formatting, filtering and retention through the overlay that
 * DebugWindowTest starts. Each added line is kept as markup in _lines, while the text field shows
 * the same line without the markup. The helpers reach the overlay's own Log, so each test first
 * depends on the fixture's fresh game and save folder. The checks cover the per-style markup,
 * escaping of item text, the fire-once filter, and the cap on stored lines together with scrolling
 * to the newest line.
 */
#include <string>

#include <gtest/gtest.h>

#include "DebugWindowFixture.h"
#include "engine/debug/Log.h"
#include "engine/debug/LogStyle.h"
#include "platform/display/text/TextField.h"

namespace {

using kestrel::LogStyle;
using platform::Dynamic;
using platform::Ref;

class LogTest : public debugtest::DebugWindowTest {
protected:
    kestrel::Log& log() { return *overlay().log; }
    platform::TextField& text() { return *log()._text; }
    // Returns whether the log kept the line; false means nothing was added to _lines.
    bool add(Dynamic data, const Ref<LogStyle>& style, bool fireOnce = false) {
        return log().add(data, style, fireOnce);
    }
};

TEST_F(LogTest, EachStyleFormatsItsLine) {
    struct Case {
        const char* name;
        Ref<LogStyle> style;
        const char* line;
        const char* shown;
    };
    const Case cases[] = {
        {"normal", LogStyle::NORMAL, "<font size='12' color='#FFFFFF'>x</font>", "x"},
        {"warning", LogStyle::WARNING, "<b><font size='12' color='#FFFF00'>[WARNING] x</font></b>",
         "[WARNING] x"},
        {"error", LogStyle::ERROR, "<b><font size='12' color='#FF0000'>[ERROR] x</font></b>",
         "[ERROR] x"},
        {"notice", LogStyle::NOTICE, "<b><font size='12' color='#008000'>[NOTICE] x</font></b>",
         "[NOTICE] x"},
        {"console", LogStyle::CONSOLE, "<b><font size='12' color='#0000ff'>&#62; x</font></b>",
         "> x"},
        {"italic and underlined", platform::make<LogStyle>("p ", "123456", 10, false, true, true),
         "<u><i><font size='10' color='#123456'>p x</font></i></u>", "p x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing before each case leaves exactly one stored line, so index 0 is always this
        // case's line.
        log().clear();
        ASSERT_TRUE(add(Dynamic::array({"x"}), c.style));
        ASSERT_EQ(log()._lines.size(), 1u);
        EXPECT_EQ(log()._lines[0], c.line);
        // rfind(x, 0) == 0 is a starts-with test; the field shows plain text, so the console's
        // "&#62; " prefix appears as "> ".
        EXPECT_EQ(text().get_text().rfind(c.shown, 0), 0u) << text().get_text();
    }
}

TEST_F(LogTest, ItemsAreJoinedAndShownLiterally) {
    // Items are joined by single spaces; <, & and > are escaped in the markup but the double quote
    // is not, and the empty Dynamic prints as "null".
    ASSERT_TRUE(add(Dynamic::array({"a<b&c>\"", 1, 2.5, Dynamic()}), LogStyle::NORMAL));
    EXPECT_EQ(log()._lines[0],
              "<font size='12' color='#FFFFFF'>a&lt;b&amp;c&gt;\" 1 2.5 null</font>");
    EXPECT_EQ(text().get_text().rfind("a<b&c>\" 1 2.5 null", 0), 0u) << text().get_text();

    ASSERT_TRUE(add(Dynamic::array(), LogStyle::WARNING));
    EXPECT_EQ(log()._lines[1], "<b><font size='12' color='#FFFF00'>[WARNING] </font></b>")
        << "no items: the prefix alone";
    // Data that is not an array is refused and leaves the two earlier lines untouched.
    EXPECT_FALSE(add(Dynamic(), LogStyle::NORMAL));
    EXPECT_EQ(log()._lines.size(), 2u);
}

TEST_F(LogTest, FireOnceDropsALineAlreadyShown) {
    EXPECT_TRUE(add(Dynamic::array({"same"}), LogStyle::NORMAL, true));
    EXPECT_FALSE(add(Dynamic::array({"same"}), LogStyle::NORMAL, true));
    // A different style produces different markup, so the fire-once check does not see a
    // duplicate.
    EXPECT_TRUE(add(Dynamic::array({"same"}), LogStyle::WARNING, true)) << "another style";
    EXPECT_TRUE(add(Dynamic::array({"same"}), LogStyle::NORMAL)) << "without fire once";
    EXPECT_EQ(log()._lines.size(), 3u);
}

TEST_F(LogTest, TheLastTwoHundredLinesStayAndTheNewestShows) {
    // The small height makes 200 lines overflow the field, so maxScrollV rises above 1.
    log().resize(300, 80);
    for (int i = 1; i <= 201; ++i) ASSERT_TRUE(add(Dynamic::array({i}), LogStyle::NORMAL));
    ASSERT_EQ(log()._lines.size(), 200u);
    EXPECT_EQ(log()._lines.front(), "<font size='12' color='#FFFFFF'>2</font>");
    EXPECT_EQ(log()._lines.back(), "<font size='12' color='#FFFFFF'>201</font>");
    EXPECT_EQ(text().get_text().rfind("2\n3\n", 0), 0u) << "the text starts at line 2";
    EXPECT_GT(text().get_maxScrollV(), 1);
    EXPECT_EQ(text().get_scrollV(), text().get_maxScrollV()) << "scrolled to the newest line";

    // Clearing must empty the field as well, so the next line starts the text again.
    log().clear();
    EXPECT_EQ(text().get_text(), "");
    ASSERT_TRUE(add(Dynamic::array({"first"}), LogStyle::NORMAL));
    EXPECT_EQ(text().get_text().rfind("first", 0), 0u);
    EXPECT_EQ(log()._lines.size(), 1u);
}

}  // namespace
