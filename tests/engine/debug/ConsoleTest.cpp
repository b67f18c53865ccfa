/*
 * Drives the debug overlay's console through a headless stage: keys go in through the backend,
 * lines are set in the input field, and results are read from the calls of a recording command,
 * the log's shown lines and the stored history. The fixture registers "go" (also "g") and "cut",
 * and both append their argument list as text to `calls`. The tests cover splitting a line into a
 * command and its words, the history list with its save slot and arrow-key walk, editing keys,
 * focus, mouse clicks, Tab and a command that throws. After restart() the history test registers
 * the commands again before entering lines.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DebugWindowFixture.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/debug/Console.h"
#include "engine/debug/Log.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/system/ui/KsFocusLostScreen.h"
#include "platform/display/list/Stage.h"
#include "platform/display/text/TextField.h"
#include "platform/geom/Point.h"
#include "platform/runtime/DynamicArray.h"
#include "platform/runtime/Error.h"

namespace {

using kestrel::Console;
using kestrel::KsG;
using platform::Dynamic;

// Key codes as the headless backend receives them in keyDown and keyUp.
enum Key { TAB = 9, ENTER = 13, ESCAPE = 27, SPACE = 32, UP = 38, DOWN = 40, DELETE = 46 };

// The overlay's console with two recording commands: "go" and "cut" (whose words from the
// third on arrive as one list).
class ConsoleTest : public debugtest::DebugWindowTest {
protected:
    // The base fixture builds the overlay first, so console() already exists when the commands are
    // added.
    void SetUp() override {
        debugtest::DebugWindowTest::SetUp();
        addCommands();
    }
    void addCommands() {
        // One function serves both commands: it stores the whole argument list as text, e.g.
        // "[a,b]", and returns a null Dynamic.
        auto record = Dynamic(platform::DynamicFunction([this](const std::vector<Dynamic>& args) {
            calls.push_back(Dynamic::array(args).toString());
            return Dynamic();
        }));
        console().addCommand({"go", "g"}, record);
        // By the cases below, a short "cut" line is padded: "cut x" arrives as [x,null,[]], a
        // missing word as null and the missing rest as an empty list.
        console().addCommand({"cut"}, record, nullptr, nullptr, 3, 3);
    }
    Console& console() { return *overlay().console; }
    platform::TextField& input() { return *console()._input; }
    platform::Stage& stage() { return headless().stage(); }
    // A full press, down and then up. The tests check the effect only after both have been sent.
    void key(int code) {
        headless().backend().keyDown(code);
        headless().backend().keyUp(code);
    }
    // Replaces whatever is in the field before pressing Enter, so the line that runs is exactly
    // `line`.
    void enter(const std::string& line) {
        input().set_text(line);
        key(ENTER);
    }
    // Most tests focus the line first. Focusing clears the default text and turns off the game's
    // keys, as EditingKeysAndFocus shows.
    void focusInput() { stage().set_focus(console()._input); }
    // The history list as text, e.g. "[go A,go B,go A]".
    std::string history() { return console().cmdHistory.toString(); }
    // The log's lines, as shown.
    bool logged(const std::string& line) {
        // Matches a part of a line, because a shown line holds more than the message, such as a
        // level tag like "[ERROR] ".
        for (const std::string& shown : overlay().log->_lines) {
            if (shown.find(line) != std::string::npos) return true;
        }
        return false;
    }

    // One text entry per command call, in call order. Tests clear it between cases.
    std::vector<std::string> calls;
};

TEST_F(ConsoleTest, EnterRunsTheFirstWordsCommandWithTheOtherWords) {
    focusInput();
    struct Case {
        const char* line;
        const char* call;   // the arguments the command received; null: no command ran
        const char* error;  // the error line, when the line names no command
    };
    // Words are split on single spaces, so "g  a" yields an empty first word: [,a]. Trailing
    // spaces and tabs are dropped. A leading space makes the command name empty, and names are
    // case-sensitive, so "Go" is not found.
    const Case cases[] = {
        {"go a b", "[a,b]", nullptr},
        {"g  a", "[,a]", nullptr},
        {"go a \t ", "[a]", nullptr},
        {"go", "[]", nullptr},
        {"cut x", "[x,null,[]]", nullptr},
        {"cut a b c d", "[a,b,[c,d]]", nullptr},
        {"   ", nullptr, "Console: Invalid command: ''"},
        {" go", nullptr, "Console: Invalid command: ''"},
        {"Go", nullptr, "Console: Invalid command: 'Go'"},
    };
    // Each case starts with no calls and an empty log, so the checks see only this line's effects.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        calls.clear();
        KsG::log->clear();
        enter(c.line);
        // A line that runs clears the field. A line naming no command stays in it.
        if (c.call) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0], c.call);
            EXPECT_EQ(input().get_text(), "");
        } else {
            EXPECT_TRUE(calls.empty());
            EXPECT_TRUE(logged(c.error));
            EXPECT_EQ(input().get_text(), c.line) << "the line stays for mending";
        }
    }
    const std::string before = history();
    KsG::log->clear();
    enter("");
    EXPECT_EQ(history(), before) << "an empty line does nothing";
    EXPECT_TRUE(overlay().log->_lines.empty());
}

// A line equal to the newest entry is not stored again, but "go A" after "go B" is stored. The
// invalid line "nothing" is never stored.
TEST_F(ConsoleTest, HistoryKeepsChangedLinesAndAtMostTwentyFive) {
    focusInput();
    enter("go A");
    enter("go A");
    enter("go B");
    enter("go A");
    enter("nothing");
    EXPECT_EQ(history(), "[go A,go B,go A]") << "a repeated line once; invalid lines never";
    EXPECT_TRUE(saved("history") == console().cmdHistory) << "the save slot holds the same list";

    // After the 3 earlier entries come 26 more. Only the newest 25 stay, "go 2" to "go 26", and
    // the index is one past the newest, where UP starts.
    for (int i = 1; i <= 26; ++i) enter("go " + std::to_string(i));
    EXPECT_EQ(console().cmdHistory.length(), 25);
    EXPECT_EQ(console().cmdHistory.at(0), Dynamic("go 2"));
    EXPECT_EQ(console()._historyIndex, 25);
}

TEST_F(ConsoleTest, HistoryIsThereAfterARestartAndTheArrowsWalkIt) {
    focusInput();
    // With no entries, UP has nothing to recall.
    key(UP);
    EXPECT_EQ(input().get_text(), "") << "an empty history leaves the line alone";
    enter("go 1");
    enter("go 2");
    enter("go 3");

    restart();
    // Registers the commands again after restart(), so the later line "go 4" runs and is stored.
    addCommands();
    EXPECT_EQ(history(), "[go 1,go 2,go 3]");
    // The reloaded history has 3 entries, so the index starts at 3, one past "go 3".
    EXPECT_EQ(console()._historyIndex, 3);
    focusInput();
    key(UP);
    EXPECT_EQ(input().get_text(), "go 3");
    // The caret is read after a rendered frame. "go 3" has 4 characters, so index 4 is its end.
    stage().renderFrame();
    EXPECT_EQ(input().get_caretIndex(), 4) << "the cursor goes to the end of the recalled line";
    // From index 2, five more UPs would go below 0. The index holds at 0, "go 1".
    for (int i = 0; i < 5; ++i) key(UP);
    EXPECT_EQ(input().get_text(), "go 1") << "past the oldest the oldest stays";
    key(DOWN);
    EXPECT_EQ(input().get_text(), "go 2");
    // Index 1 to 2 gives "go 2" then "go 3"; a third DOWN reaches 3, past the newest, and empties
    // the line.
    key(DOWN);
    key(DOWN);
    EXPECT_EQ(input().get_text(), "") << "past the newest the line is empty";
    enter("go 4");
    EXPECT_EQ(history(), "[go 1,go 2,go 3,go 4]") << "later lines are stored with the same list";
    EXPECT_TRUE(saved("history") == console().cmdHistory);
}

TEST_F(ConsoleTest, AStoredHistoryThatIsNotAListIsReplaced) {
    // Stores plain text where a list is expected, and flushes it so the restarted console reads
    // it.
    KsG::save->data.setField("history", Dynamic("go 1"));
    KsG::save->flush();
    restart();
    EXPECT_EQ(history(), "[]");
    EXPECT_TRUE(saved("history") == console().cmdHistory);
}

TEST_F(ConsoleTest, EditingKeysAndFocus) {
    EXPECT_EQ(input().get_text(), Console::_DEFAULT_TEXT);
    focusInput();
    EXPECT_EQ(input().get_text(), "") << "focusing clears the default text";
    EXPECT_FALSE(KsG::keys->enabled) << "typing does not drive the game";

    // Delete empties the whole line, not one character.
    input().set_text("typed");
    key(DELETE);
    EXPECT_EQ(input().get_text(), "");
    // A line holding only a space is emptied by Space.
    input().set_text(" ");
    key(SPACE);
    EXPECT_EQ(input().get_text(), "");
    // Escape gives the keyboard back to the game but keeps the typed text.
    input().set_text("kept");
    key(ESCAPE);
    EXPECT_EQ(stage().get_focus(), nullptr);
    EXPECT_TRUE(KsG::keys->enabled);
    EXPECT_EQ(input().get_text(), "kept");

    focusInput();
    EXPECT_EQ(input().get_text(), "kept") << "typed text is not the default text";
    // Escape on an empty line puts the default text back.
    input().set_text("");
    key(ESCAPE);
    EXPECT_EQ(input().get_text(), Console::_DEFAULT_TEXT);
}

TEST_F(ConsoleTest, AClickOutsideTheLineGivesTheKeyboardBackToTheGame) {
    KsG::debugger->set_visible(true);
    const platform::Point inside = input().localToGlobal(platform::Point(20, 5));

    struct Case {
        const char* name;
        double x, y;
        bool keepsFocus;
    };
    const Case cases[] = {
        {"on the line", inside.x, inside.y, true},
        {"elsewhere", 300, 200, false},
    };
    // Focuses the line, clicks, then lets update() act on the click. Afterwards both mouse-down
    // flags are cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        focusInput();
        headless().backend().mouseMove(c.x, c.y);
        headless().backend().mouseDown();
        headless().backend().mouseUp();
        console().update();
        EXPECT_EQ(stage().get_focus() == console()._input.get(), c.keepsFocus);
        EXPECT_EQ(KsG::keys->enabled, !c.keepsFocus);
        EXPECT_FALSE(headless().game()._lostFocus) << "the game is not paused by the console";
        EXPECT_FALSE(console().inputMouseDown || console().stageMouseDown);
    }
}

// Tab does nothing while the overlay is hidden. Once it is shown, Tab focuses an empty line and
// turns off the game's keys.
TEST_F(ConsoleTest, TabMovesTheKeyboardIntoTheLineOfAShownConsole) {
    key(TAB);
    EXPECT_EQ(stage().get_focus(), nullptr) << "the overlay is hidden";
    KsG::debugger->set_visible(true);
    key(TAB);
    EXPECT_EQ(stage().get_focus(), console()._input.get());
    EXPECT_EQ(input().get_text(), "");
    EXPECT_FALSE(KsG::keys->enabled);
}

TEST_F(ConsoleTest, AFailingCommandBecomesAnErrorLineAndTheConsoleGoesOn) {
    console().addCommand(
        {"boom"}, Dynamic(platform::DynamicFunction([](const std::vector<Dynamic>&) -> Dynamic {
            throw platform::Error("kaput");
        })));
    focusInput();
    // The thrown message becomes an error line naming the command. The line still clears and is
    // stored in history, and a later command runs normally.
    enter("boom now");
    EXPECT_TRUE(logged("[ERROR] Console: 'boom' failed: kaput"));
    EXPECT_EQ(input().get_text(), "");
    EXPECT_EQ(history(), "[boom now]");
    enter("go on");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "[on]");
}

}  // namespace
