/*
 * Tests the debug overlay's Watch window: editing a value through a click and a key release, how
 * typed text becomes the field's kind, Escape, the text form of a point, logged setter failures,
 * adding and removing lines, quick watches, how the name cell depends on width, clearing on a
 * state switch, and paths that cannot be read. Edits are driven only through events on a line's
 * value cell, in the order a user would send them: MOUSE_UP starts the edit, then the text is set,
 * then a KEY_UP ends it. Each test starts with an empty watch window 300 wide, which is above the
 * 242 at which name cells show the class, and a fresh sprite at (5, 6).
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConsoleFixture.h"
#include "engine/core/KsSprite.h"
#include "engine/core/KsState.h"
#include "engine/core/frontEnds/WatchFrontEnd.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/math/KsPoint.h"
#include "engine/debug/Watch.h"
#include "engine/debug/WatchEntry.h"
#include "platform/display/list/KeyboardEvent.h"
#include "platform/display/list/MouseEvent.h"
#include "platform/display/text/TextFieldType.h"
#include "platform/display/text/TextFormat.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Error.h"

namespace {

using kestrel::KsG;
using kestrel::WatchEntry;
using platform::Dynamic;
using platform::Ref;

// Key codes for the KEY_UP events: Tab, Enter, Escape and the letter A.
enum Key { TAB = 9, ENTER = 13, ESCAPE = 27, LETTER_A = 65 };

// A value whose setter refuses everything, and a property that cannot even be read.
class Stubborn : public platform::Object {
public:
    double value = 1;
    double get_value() const { return value; }
    // Always throws, so any write through the watch fails and must come back as an error line.
    double set_value(double) { throw platform::Error("read-only today"); }
    // Always throws, so resolving the "broken" path fails when it is added.
    double get_broken() const { throw platform::Error("broken"); }
    // This text appears in the error logged for a field that cannot be read.
    std::string toString() const override { return "stubborn"; }
};

class WatchTest : public consoletest::ConsoleCommandTest {
protected:
    // The class registry outlives the suite, so the class is registered only if it has not already
    // been.
    static void SetUpTestSuite() {
        consoletest::ConsoleCommandTest::SetUpTestSuite();
        if (!platform::ClassInfo::resolve("watchtest.Stubborn")) {
            platform::ClassInfo::define<Stubborn>("watchtest.Stubborn")
                .property("value", &Stubborn::get_value, &Stubborn::set_value)
                .property("broken", &Stubborn::get_broken);
        }
    }
    // removeAll clears lines left over from earlier tests, since the window belongs to the
    // overlay.
    void SetUp() override {
        consoletest::ConsoleCommandTest::SetUp();
        sprite = platform::create<kestrel::KsSprite>(5, 6);
        watch().removeAll();
        watch().resize(300, 100);
    }
    void TearDown() override {
        sprite->destroy();
        consoletest::ConsoleCommandTest::TearDown();
    }
    kestrel::Watch& watch() { return *overlay().watch; }
    // at() throws on a missing line instead of reading past the end.
    WatchEntry& line(std::size_t i) { return *watch()._watching.at(i); }
    std::vector<std::string> names() {
        std::vector<std::string> shown;
        for (const auto& entry : watch()._watching) shown.push_back(entry->nameDisplay->get_text());
        return shown;
    }
    // A mouse release on the value cell is what starts an edit.
    static void clickValue(WatchEntry& entry) {
        entry.valueDisplay->dispatchEvent(
            platform::make<platform::MouseEvent>(platform::MouseEvent::MOUSE_UP));
    }
    // The key code is the event's last argument, and it is this code that decides whether the edit
    // ends.
    static void releaseKey(WatchEntry& entry, int code) {
        entry.valueDisplay->dispatchEvent(platform::make<platform::KeyboardEvent>(
            platform::KeyboardEvent::KEY_UP, true, false, 0, code));
    }
    // Clicks the line's value, types the text and releases the key.
    static void edit(WatchEntry& entry, const std::string& text, int key = ENTER) {
        clickValue(entry);
        entry.valueDisplay->set_text(text);
        releaseKey(entry, key);
    }

    Ref<kestrel::KsSprite> sprite;
};

// While editing, the game's keys are off and the cell becomes an input field with a background;
// committing with Enter turns all of this back.
TEST_F(WatchTest, AClickEditsAndEnterOrTabWritesTheText) {
    watch().add(Dynamic(sprite), "x");
    WatchEntry& x = line(0);
    clickValue(x);
    EXPECT_TRUE(x.editing);
    EXPECT_FALSE(KsG::keys->enabled) << "typing must not reach the game";
    EXPECT_EQ(x.valueDisplay->get_type(), platform::TextFieldType::INPUT);
    EXPECT_TRUE(x.valueDisplay->get_background());
    watch().update();
    EXPECT_TRUE(watch().editing);

    x.valueDisplay->set_text("42");
    releaseKey(x, LETTER_A);
    EXPECT_TRUE(x.editing) << "other keys only edit the text";
    releaseKey(x, ENTER);
    EXPECT_EQ(sprite->x, 42);
    EXPECT_FALSE(x.editing);
    EXPECT_TRUE(KsG::keys->enabled);
    EXPECT_EQ(x.valueDisplay->get_type(), platform::TextFieldType::DYNAMIC);
    EXPECT_FALSE(x.valueDisplay->get_background());
    watch().update();
    EXPECT_FALSE(watch().editing);
    EXPECT_EQ(x.valueDisplay->get_text(), "42");

    // The number is taken from the start of the text, and text that starts with no number writes
    // 0.
    edit(x, "7.5px", TAB);
    EXPECT_EQ(sprite->x, 7.5) << "a number field takes the number at the start";
    edit(x, "none");
    EXPECT_EQ(sprite->x, 0);
}

// As the cases show, a Boolean field takes "1" as true but the word "true" as false; numeric
// fields keep fractions and signs.
TEST_F(WatchTest, TextBecomesTheFieldsKind) {
    watch().add(Dynamic(sprite), "visible");
    watch().add(Dynamic(sprite), "health");
    struct Case {
        std::size_t line;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {0, "0", "false"},   {0, "1", "true"}, {0, "true", "false"},
        {1, "3.25", "3.25"}, {1, "-2", "-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edit(line(c.line), c.text);
        watch().update();
        EXPECT_EQ(line(c.line).valueDisplay->get_text(), c.shown);
    }
}

// The text restored is the value captured at the click (6), not the 99 the game set afterwards.
TEST_F(WatchTest, EscapeRestoresTheValueFromWhenTheEditBegan) {
    watch().add(Dynamic(sprite), "y");
    WatchEntry& y = line(0);
    clickValue(y);
    sprite->y = 99;  // the game moves on meanwhile
    y.valueDisplay->set_text("12");
    releaseKey(y, ESCAPE);
    EXPECT_EQ(y.valueDisplay->get_text(), "6");
    EXPECT_EQ(sprite->y, 99) << "nothing is written";
    EXPECT_FALSE(y.editing);
    EXPECT_TRUE(KsG::keys->enabled);
}

// The cases run in order on one sprite, so each starts from the scale the one before left: "(x: 2
// | y: oops)" keeps y at 34, "(x: 3" changes only x, and text with no readable part changes
// nothing.
TEST_F(WatchTest, APointTakesItsOwnTextFormAndIgnoresMalformedText) {
    watch().add(Dynamic(sprite), "scale");
    struct Case {
        const char* text;
        double x, y;
    };
    const Case cases[] = {
        {"(x: 5 | y: 34)", 5, 34},
        {"(x: 2 | y: oops)", 2, 34},
        {"(x: ? | y: 8)", 2, 8},
        {"", 2, 8},
        {"(x", 2, 8},
        {"(x: 3", 3, 8},
        {"| ", 3, 8},
        {"garbage", 3, 8},
        {"(x: 1 | y", 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edit(line(0), c.text);
        EXPECT_EQ(sprite->scale->x, c.x);
        EXPECT_EQ(sprite->scale->y, c.y);
    }
    EXPECT_TRUE(line(0).object == Dynamic(sprite)) << "the point itself stays in place";
}

// The failure ends the edit, the value stays at 1, and the setter's message is carried into the
// logged error.
TEST_F(WatchTest, ASetterFailureBecomesAnErrorLine) {
    auto stubborn = platform::make<Stubborn>();
    watch().add(Dynamic(stubborn), "value");
    edit(line(0), "5");
    EXPECT_EQ(stubborn->value, 1);
    EXPECT_FALSE(line(0).editing);
    ASSERT_FALSE(recorder->lines.empty());
    EXPECT_EQ(recorder->lines.back(), "E:Watch: could not set 'value': read-only today");
}

// Four adds make three lines: the second "x" on the same sprite is dropped even with an extra
// argument, while the same field on another sprite is kept, and "scale.y" is held under the point
// and named for it.
TEST_F(WatchTest, LinesAreKeptOnceAndRemovedByHolderAndField) {
    auto other = platform::create<kestrel::KsSprite>(1, 2);
    watch().add(Dynamic(sprite), "x");
    watch().add(Dynamic(sprite), "x", Dynamic("again"));
    watch().add(Dynamic(other), "x");
    watch().add(Dynamic(sprite), "scale.y");
    EXPECT_EQ(names(), (std::vector<std::string>{"KsSprite.x", "KsSprite.x", "KsPoint.y"}));

    // A dotted path is held under the object reached: only that object and field match.
    watch().remove(Dynamic(sprite), Dynamic("scale.y"));
    EXPECT_EQ(watch()._watching.size(), 3u);
    watch().remove(Dynamic(sprite->scale), Dynamic("y"));
    EXPECT_EQ(watch()._watching.size(), 2u);

    // Removing the first of three lines moves the last one into its row.
    watch().add(Dynamic(sprite), "y");
    watch().remove(Dynamic(sprite), Dynamic("x"));
    EXPECT_EQ(names(), (std::vector<std::string>{"KsSprite.y", "KsSprite.x"}));
    EXPECT_TRUE(line(0).object == Dynamic(sprite));
    EXPECT_EQ(line(0).nameDisplay->get_y(), 0);
    EXPECT_EQ(line(1).valueDisplay->get_y(), kestrel::Watch::LINE_HEIGHT);

    // A null field removes every line on that holder, here x and y, along with their name and
    // value cells.
    watch().add(Dynamic(sprite), "x");
    watch().remove(Dynamic(sprite), nullptr);
    ASSERT_EQ(watch()._watching.size(), 1u);
    EXPECT_TRUE(line(0).object == Dynamic(other));
    EXPECT_EQ(watch()._names->get_numChildren(), 1);
    EXPECT_EQ(watch()._values->get_numChildren(), 1);
    other->destroy();
}

// A second push under the same name updates the one quick line instead of adding another, and a
// click on it never starts an edit.
TEST_F(WatchTest, QuickWatchesKeepThePushedValueAndCannotBeEdited) {
    KsG::watch->addQuick("speed", Dynamic(3));
    KsG::watch->addQuick("speed", Dynamic(4.5));
    ASSERT_EQ(watch()._watching.size(), 1u);
    WatchEntry& speed = line(0);
    watch().update();
    EXPECT_EQ(speed.valueDisplay->get_text(), "4.5");
    EXPECT_TRUE(speed.quickWatch);
    EXPECT_EQ(speed.nameDisplay->get_text(), "speed");
    EXPECT_EQ(*speed._whiteText->color, 0xA5F1ED);
    clickValue(speed);
    EXPECT_FALSE(speed.editing);
    EXPECT_TRUE(watch().editing) << "a line that does not refresh counts as editing";

    // Removed by its (null) holder, the name is free for a new line.
    watch().remove(nullptr, nullptr, nullptr);
    EXPECT_TRUE(watch()._watching.empty());
    KsG::watch->addQuick("speed", Dynamic(1));
    ASSERT_EQ(watch()._watching.size(), 1u);
    EXPECT_EQ(line(0).valueDisplay->get_text(), "1");
}

// At 240 wide only the field name fits; at 242 the class prefix comes back.
TEST_F(WatchTest, TheNameCellShowsTheClassOnlyWhenWide) {
    watch().add(Dynamic(sprite), "x");
    watch().resize(240, 100);
    EXPECT_EQ(line(0).nameDisplay->get_text(), "x");
    watch().resize(242, 100);
    EXPECT_EQ(line(0).nameDisplay->get_text(), "KsSprite.x");
    EXPECT_EQ(watch()._values->get_x(), 123);

    // The window grows with its lines and never shrinks below them.
    for (const char* field : {"y", "angle", "health", "alpha", "width", "height"})
        watch().add(Dynamic(sprite), field);
    // The x line plus six more make 7 lines, so the height asked for (30) is raised to 7 ×
    // LINE_HEIGHT + 17.
    watch().resize(242, 30);
    EXPECT_EQ(watch()._height, 7 * kestrel::Watch::LINE_HEIGHT + 17);
}

// Both kinds of line go, tracked and quick, and their name cells leave the display.
TEST_F(WatchTest, AStateSwitchEmptiesTheWindow) {
    watch().add(Dynamic(sprite), "x");
    KsG::watch->addQuick("speed", Dynamic(3));
    KsG::switchState(platform::create<kestrel::KsState>());
    headless().frames(2);
    EXPECT_TRUE(watch()._watching.empty());
    EXPECT_TRUE(watch()._quickWatchList.empty());
    EXPECT_EQ(watch()._names->get_numChildren(), 0);
}

// A getter that throws ends resolution, so nothing is added and an error naming the object's text
// is logged; a field missing at the end of the path is still added and shows "null".
TEST_F(WatchTest, UnreadablePathsAddNothingAndMissingFieldsShowNull) {
    auto stubborn = platform::make<Stubborn>();
    watch().add(Dynamic(stubborn), "broken");
    EXPECT_TRUE(watch()._watching.empty());
    ASSERT_FALSE(recorder->lines.empty());
    EXPECT_EQ(recorder->lines.back(), "E:Watch: stubborn does not have a field 'broken'");

    watch().add(Dynamic(sprite), "nothing.at.all");
    ASSERT_EQ(watch()._watching.size(), 0u) << "a missing intermediate value ends the resolution";
    watch().add(Dynamic(sprite), "missing");
    ASSERT_EQ(watch()._watching.size(), 1u);
    watch().update();
    EXPECT_EQ(line(0).valueDisplay->get_text(), "null");
}

}  // namespace
