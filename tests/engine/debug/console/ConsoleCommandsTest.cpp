/*
 * Drives the console's built-in commands one typed line at a time through `run`, and checks both
 * the exact log lines they produce (prefixed "C:", "E:", "W:" or "N:") and the changes they make
 * to the game, the watch window, the tracker and the saved history. `BuiltInCommandsTest`
 * registers a sprite, an anonymous record of lists and a recording function in `SetUp`, so that
 * paths such as `spr.x`, `rec.list[1]` and `hit` resolve. It destroys the sprite in `TearDown`
 * before the base fixture tears down. `TilemapConsoleTest` caches a bitmap under "tiles" and
 * registers a tilemap, so that `call` can load maps that name that sheet. Most tests are tables of
 * lines run in order against one fixture, so an earlier line's writes carry into the later ones.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConsoleFixture.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/core/KsSprite.h"
#include "engine/core/KsState.h"
#include "engine/core/frontEnds/VCRFrontEnd.h"
#include "engine/debug/CommandEntry.h"
#include "engine/debug/Log.h"
#include "engine/debug/Watch.h"
#include "engine/debug/WatchEntry.h"
#include "engine/extras/tile/KsTilemap.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DynamicArray.h"

namespace {

using kestrel::KsG;
using platform::Dynamic;
using platform::Ref;
using Lines = std::vector<std::string>;

// The console with a sprite "spr" at (5, 6), a record "rec" holding lists, and a function
// "hit" that records what it receives.
class BuiltInCommandsTest : public consoletest::ConsoleCommandTest {
protected:
    // The base fixture's `SetUp` runs first, so the console exists before objects and functions
    // are registered with it.
    void SetUp() override {
        consoletest::ConsoleCommandTest::SetUp();
        // The sprite starts at (5, 6); the refusal tests rely on x staying 5 when a line is
        // rejected.
        sprite = platform::create<kestrel::KsSprite>(5, 6);
        // The record holds list [1,2,3], flags [true,false] and label "a"; the `set` tests write
        // into these and read them back with `field`.
        record = Dynamic::anon({{"list", Dynamic::array({1, 2, 3})},
                                {"flags", Dynamic::array({true, false})},
                                {"label", "a"}});
        // Registered under the alias "spr"; the `listObjects` case expects this alias between
        // "rec" and "state".
        console().registerObject("spr", Dynamic(sprite));
        console().registerObject("rec", record);
        // Each call appends its arguments, rendered as one array string, to `hits` and returns a
        // null `Dynamic`. For example, "call hit a 2 [x]" appends "[a,2,[x]]", and a call with no
        // words appends "[]".
        console().registerFunction(
            "hit", Dynamic(platform::DynamicFunction([this](const std::vector<Dynamic>& args) {
                hits.push_back(Dynamic::array(args).toString());
                return Dynamic();
            })));
    }
    // The sprite is destroyed before the base teardown runs, while the console it was registered
    // with still exists.
    void TearDown() override {
        sprite->destroy();
        consoletest::ConsoleCommandTest::TearDown();
    }
    // Dereferences the overlay's watch without a check, so it is only usable while the overlay has
    // one.
    kestrel::Watch& watch() { return *overlay().watch; }

    // Held as a `Ref`, so tests can read the fields that console lines write, such as `x`,
    // `visible` and `health`.
    Ref<kestrel::KsSprite> sprite;
    // The same record registered as "rec", so writes made through the console show up here.
    Dynamic record;
    // One entry per call of "hit", in call order.
    std::vector<std::string> hits;
};

// Each line's whole log is compared, so a missing line, an extra line or a changed prefix all
// fail.
TEST_F(BuiltInCommandsTest, EachLineLogsExactlyItsTexts) {
    struct Case {
        const char* line;
        Lines log;
    };
    // Run in order on one fixture: "set spr.visible false" and "set spr.x 12.5" really write, and
    // later lines see those values. The `help` listing keeps a trailing ", " after its last
    // command.
    const Case cases[] = {
        {"help",
         {"C:System commands: help, close, clearHistory, clearLog, resetState, switchState, "
          "resetGame, create, set, call, fields, listObjects, listFunctions, watchMouse, track, "
          "pause, clearBitmapLog, viewCache, ",
          "C:help (Command) for more information about a specific command"}},
        {"help h", {"N:", "C:[help,h]", "C:Params: (Command)"}},
        {"help call",
         {"N:", "C:[call,c]",
          "C:Calls a registered function / function within a registered object.",
          "C:Params: null [param0...paramX]"}},
        {"h create",
         {"N:", "C:[create,cr]",
          "C:Creates a new KsObject and registers it - by default at the mouse position.",
          "C:Params: [KsObject] (MousePos = true) [param0...paramX]"}},
        {"help cl", {"N:", "C:[close,cl]", "C:Closes the debugger overlay."}},
        {"help lf",
         {"N:", "C:[listFunctions,lf]", "C:Lists all the aliases of the registered objects."}},
        {"help nope", {"E:A command named 'nope' does not exist"}},
        {"set spr.visible false", {"C:set: KsSprite.visible is now false"}},
        {"set spr.visible maybe", {"E:set: 'maybe' is not a valid value for Bool 'visible'"}},
        {"set spr.x 12.5", {"C:set: KsSprite.x is now 12.5"}},
        {"set spr.x abc", {"E:set: 'abc' is not a valid value for number 'x'"}},
        {"set spr.nothing 1", {"E:set: 'spr.nothing' could not be found"}},
        {"set spr.scale 1",
         {"E:set: 'scale:KsPoint' is not of a simple type (number, bool, string or array)"}},
        {"set rec.list[7] 1", {"E:set: 'list:Array' cannot access indice 7"}},
        // A negative index reads the element as null, which is no simple value.
        {"set rec.list[-1] 1",
         {"E:set: 'list:null' is not of a simple type (number, bool, string or array)"}},
        {"set rec.flags[-1] true",
         {"E:set: 'flags:null' is not of a simple type (number, bool, string or array)"}},
        {"set rec.flags[2] true", {"E:set: 'flags:Array' cannot access indice 2"}},
        {"set rec.label[0] x", {"E:set: 'label:String' cannot access indice 0"}},
        {"set rec.list[x] 1", {"E:set: 'rec.list[x]' invalid syntax"}},
        {"set rec.list [1, 2]", {"E:set: '[1,' is not a valid value for Array 'list'"}},
        {"set rec.list []", {"E:set: '[]' is not a valid value for Array 'list'"}},
        {"call nothing", {"E:call: 'null' is not a valid Object to call"}},
        {"call hit", {"C:call: Called 'hit()'"}},
        {"c hit a 2", {"C:call: Called 'hit()' with params [a,2]"}},
        {"call spr.nope", {"E:call: KsSprite does not have a method 'nope' to call"}},
        {"call spr.x", {"E:call: 'spr.x' is not a valid function"}},
        {"call spr.scale.nope", {"E:call: KsPoint does not have a method 'nope' to call"}},
        {"fields spr.nothing", {}},
        {"listObjects", {"C:Objects registered: \nKsG, rec, spr, state"}},
        {"listFunctions", {"C:Functions registered: \nhit"}},
        {"track", {}},
        // Values without a class are named by the text null.
        {"track KsG.width",
         {"E:Console: 'track' failed: Could not find a tracking profile for object of class "
          "'null'."}},
        {"track state",
         {"E:Console: 'track' failed: Could not find a tracking profile for object of class "
          "'null'."}},
        {"switchState", {}},
        {"create kestrel.KsState", {"E:kestrel.KsState' is not a kestrel.KsObject"}},
        {"switchState kestrel.KsSprite", {"E:kestrel.KsSprite' is not a kestrel.KsState"}},
    };
    // The trace names the typed line, because the expected log alone may be empty, as it is for
    // "track" and "switchState".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), c.log);
    }
}

// For each alias, `help` must print a blank "N:" line, the bracketed aliases, the help text, and a
// parameter line only when one is defined.
TEST_F(BuiltInCommandsTest, HelpShowsEachCommandsOwnTexts) {
    struct Case {
        const char* alias;
        const char* aliases;
        const char* help;
        const char* params;  // null: no parameter line
    };
    const Case cases[] = {
        {"ch", "[clearHistory,ch]", "Clears the command history.", nullptr},
        {"clear", "[clearLog,clear]", "Clears the log window.", nullptr},
        {"rs", "[resetState,rs]", "Resets the current state.", nullptr},
        {"ss", "[switchState,ss]", "Switches to a specified state.", "Params: [KsState]"},
        {"rg", "[resetGame,rg]", "Resets the game.", nullptr},
        {"s", "[set,s]", "Sets a variable within a registered object.",
         "Params: [Path to variable] [Value]"},
        {"f", "[fields,f]", "Lists the fields of a class or instance",
         "Params: [Class or path to instance] [NumSuperClassesToInclude]"},
        {"lo", "[listObjects,lo]", "Lists all the aliases of the registered objects.", nullptr},
        {"wm", "[watchMouse,wm]", "Adds the mouse coordinates to the watch window.", nullptr},
        {"t", "[track,t]", "Adds a tracker window for the specified object.", nullptr},
        {"p", "[pause,p]", "Toggle between paused and unpaused", nullptr},
        {"cbl", "[clearBitmapLog,cbl]", "Clears the bitmapLog window.", nullptr},
        {"vc", "[viewCache,vc]", "Adds the cache to the bitmapLog window", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alias);
        // Builds the expected log from the case, so the three fixed lines need not be written out
        // for every command.
        Lines expected = {"N:", std::string("C:") + c.aliases, std::string("C:") + c.help};
        // Commands without parameters print no "Params:" line at all, rather than an empty one.
        if (c.params) expected.push_back(std::string("C:") + c.params);
        EXPECT_EQ(run(std::string("help ") + c.alias), expected);
    }
    // A command added later is listed and explained too.
    console().addCommand(
        {"later"},
        Dynamic(platform::DynamicFunction([](const std::vector<Dynamic>&) { return Dynamic(); })));
    // The new command appears right after the last built-in one, "viewCache", so added commands
    // are listed after the built-in ones.
    EXPECT_NE(run("help").at(0).find("viewCache, later, "), std::string::npos);
    // A command added with no help text and no parameters prints only the blank line and its alias
    // list.
    EXPECT_EQ(run("help later"), (Lines{"N:", "C:[later]"}));
}

// Checks that `set` really writes: fields on the sprite, elements of a list, whole lists and
// strings on the record, and that refused lines change nothing.
TEST_F(BuiltInCommandsTest, SetWritesFieldsListsAndElements) {
    EXPECT_EQ(run("set spr.visible false"), Lines{"C:set: KsSprite.visible is now false"});
    EXPECT_FALSE(sprite->visible);
    run("set spr.x 12.5");
    EXPECT_EQ(sprite->x, 12.5);
    run("set spr.health 3.9");
    // The text "3.9" is stored as it is, not cut to an integer, because `health` is a Float field.
    EXPECT_EQ(sprite->health, 3.9) << "a Float field takes the number";

    // Only the part after the object's name is checked, so the report's prefix for an element path
    // is not pinned.
    const Lines element = run("set rec.list[1] 9");
    ASSERT_EQ(element.size(), 1u);
    EXPECT_NE(element[0].find(".list[1] is now 9"), std::string::npos) << element[0];
    // Index 1 of [1,2,3] is replaced by 9, giving [1,9,3].
    EXPECT_EQ(record.field("list").toString(), "[1,9,3]");

    // A whole-list literal may mix numbers, quoted strings and nested lists; `toString` shows the
    // string b without quotes.
    run("set rec.list [1,\"b\",[true]]");
    EXPECT_EQ(record.field("list").toString(), "[1,b,[true]]");
    run("set rec.label longer");
    EXPECT_EQ(record.field("label").toString(), "longer");

    // Refused values and indices write nothing.
    run("set rec.list[-1] 5");
    // Negative indices are refused for the bool list as for the number list, and its contents stay
    // [true,false].
    run("set rec.flags[-1] true");
    EXPECT_EQ(record.field("flags").toString(), "[true,false]");
    // Index 3 is one past the end of the three-element list [1,b,[true]], so it is refused, not
    // appended.
    run("set rec.list[3] 5");
    run("set spr.x abc");
    // The list still holds what the earlier full-list write left, after all three refused lines.
    EXPECT_EQ(record.field("list").toString(), "[1,b,[true]]");
    // "abc" is refused, so x keeps the 12.5 written earlier in this test.
    EXPECT_EQ(sprite->x, 12.5);
}

// The report says what the field holds once written: a setter may keep its previous value
// (an unusable frame rate, which it warns about), and an Int field keeps the integer part of
// the number typed.
TEST_F(BuiltInCommandsTest, SetReportsWhatTheFieldHoldsAfterTheWrite) {
    // Each line is paired with the report its last log line must give.
    struct Case {
        const char* line;
        const char* report;
    };
    // Run in order: 100000 and 0 are turned down by the framerate setters, so the report shows the
    // kept values 62 and 61; 2.5 written to the Int field `worldDivisions` is reported as 2; the
    // fourth line leaves the update framerate at 100.
    const Case cases[] = {
        {"set KsG.updateFramerate 100000", "C:set: KsG.updateFramerate is now 62"},
        {"set KsG.drawFramerate 0", "C:set: KsG.drawFramerate is now 61"},
        {"set KsG.worldDivisions 2.5", "C:set: KsG.worldDivisions is now 2"},
        {"set KsG.updateFramerate 100", "C:set: KsG.updateFramerate is now 100"},
        {"set spr.x 1e2", "C:set: KsSprite.x is now 100"},
    };
    // Only the last line is compared, because a setter may write a warning before the report.
    for (const Case& c : cases) {
        const Lines lines = run(c.line);
        ASSERT_FALSE(lines.empty()) << c.line;
        EXPECT_EQ(lines.back(), c.report) << c.line;
    }
    // The final value of the update framerate comes from the only accepted write, 100.
    EXPECT_EQ(KsG::get_updateFramerate(), 100);
    // 61 is the value kept after 0 was refused.
    EXPECT_EQ(KsG::drawFramerate, 61);
}

// The world bounds and divisions that collisions read are plain fields: a value with which no
// collision would be found is reported as it is written, by `set` or by a `call`, and the
// previous value is kept; a whole-number field refuses a number beyond its range instead of
// taking the digits it starts with. Usable values pass without a word.
TEST_F(BuiltInCommandsTest, UnusableWorldSettingsAreReportedAsTheyAreWritten) {
    // The shared ending of the bounds warning, naming the kept bounds x -10, y -10, width 700,
    // height 532 that every case below must leave in place.
    const std::string bounds =
        " are not usable world bounds (the width and height must be above 0 and all four "
        "numbers from -1000000000 to 1000000000, or collisions cannot be found); the previous "
        "bounds (x -10, y -10, width 700, height 532) are kept.";
    // The shared ending of the divisions warning; 6 is the value every case keeps.
    const std::string divisions =
        " is not a usable number of world divisions (it must be at least 1); the previous value "
        "6 is kept.";
    struct Case {
        std::string line;
        Lines lines;
    };
    // Range and type refusals are single "E:" lines; unusable values that the field could hold
    // give a "W:" warning followed by a report of the kept value.
    const Case cases[] = {
        {"set KsG.worldBounds.width 0",
         {"W:KsG.worldBounds: (x -10, y -10, width 0, height 532)" + bounds,
          "C:set: KsRect.width is now 700"}},
        {"set KsG.worldBounds.height -1",
         {"W:KsG.worldBounds: (x -10, y -10, width 700, height -1)" + bounds,
          "C:set: KsRect.height is now 532"}},
        {"set KsG.worldBounds.height 1e20",
         {"W:KsG.worldBounds: (x -10, y -10, width 700, height 1e+20)" + bounds,
          "C:set: KsRect.height is now 532"}},
        {"set KsG.worldBounds.width 1e16",
         {"W:KsG.worldBounds: (x -10, y -10, width 1e+16, height 532)" + bounds,
          "C:set: KsRect.width is now 700"}},
        {"set KsG.worldBounds.y -1e308",
         {"W:KsG.worldBounds: (x -10, y -1e+308, width 700, height 532)" + bounds,
          "C:set: KsRect.y is now -10"}},
        {"call KsG.worldBounds.set 0 0 0 0",
         {"W:KsG.worldBounds: (x 0, y 0, width 0, height 0)" + bounds,
          "C:call: Called 'KsG.worldBounds.set()' with params [0,0,0,0]"}},
        {"set KsG.worldDivisions -3",
         {"W:KsG.worldDivisions: -3" + divisions, "C:set: KsG.worldDivisions is now 6"}},
        {"set KsG.worldDivisions 0",
         {"W:KsG.worldDivisions: 0" + divisions, "C:set: KsG.worldDivisions is now 6"}},
        {"set KsG.worldDivisions 1e999",
         {"E:set: \"1e999\" is beyond what the whole-number field \"worldDivisions\" holds "
          "(-2147483648 to 2147483647); nothing was changed"}},
        {"set KsG.worldDivisions -3000000000",
         {"E:set: \"-3000000000\" is beyond what the whole-number field \"worldDivisions\" "
          "holds (-2147483648 to 2147483647); nothing was changed"}},
        {"set KsG.worldDivisions 1e1",
         {"E:set: \"1e1\" is no whole number the field \"worldDivisions\" can hold as typed; "
          "nothing was changed"}},
        {"set KsG.worldDivisions 0.5e1",
         {"E:set: \"0.5e1\" is no whole number the field \"worldDivisions\" can hold as "
          "typed; nothing was changed"}},
    };
    // After each case the check runs again, so a line that changed anything fails right where it
    // ran, not later.
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.line), c.lines) << c.line;
        // Read again on every pass, after that pass's line has run.
        const kestrel::KsRect& kept = *KsG::worldBounds;
        EXPECT_EQ(std::vector<double>({kept.x, kept.y, kept.width, kept.height}),
                  std::vector<double>({-10, -10, 700, 532}))
            << c.line;
        EXPECT_EQ(KsG::worldDivisions, 6) << c.line;
    }
    // A positive width within range is accepted with just the report, and no warning.
    EXPECT_EQ(run("set KsG.worldBounds.width 300"), Lines{"C:set: KsRect.width is now 300"});
    EXPECT_EQ(run("set KsG.worldDivisions 3"), Lines{"C:set: KsG.worldDivisions is now 3"});
    // A fraction is cut, and hexadecimal is read as such, whichever case its prefix has.
    EXPECT_EQ(run("set KsG.worldDivisions 4.9"), Lines{"C:set: KsG.worldDivisions is now 4"});
    // Hexadecimal "0x5" is read as 5 rather than refused or cut to 0.
    EXPECT_EQ(run("set KsG.worldDivisions 0x5"), Lines{"C:set: KsG.worldDivisions is now 5"});
    // An uppercase prefix is read the same way, giving 7.
    EXPECT_EQ(run("set KsG.worldDivisions 0X7"), Lines{"C:set: KsG.worldDivisions is now 7"});
    // The last accepted write wins: 3, 4, 5 and then 7.
    EXPECT_EQ(KsG::worldDivisions, 7);
    EXPECT_EQ(KsG::worldBounds->width, 300);
    // A line that leaves them as they were says nothing of them, whatever other code wrote.
    KsG::worldBounds->width = 0;
    // Width 0 was written directly, not through the console, so this unrelated line logs only its
    // own report and no bounds warning.
    EXPECT_EQ(run("call hit"), Lines{"C:call: Called 'hit()'"});
    // The console neither restores nor corrects a value it did not write itself.
    EXPECT_EQ(KsG::worldBounds->width, 0);
}

// A number without end is refused as one that is not a number is, by `set` and as a word of
// `call`: a time scale or an elapsed time of 1e999 would send everything that moves away for
// good, beyond the reach of any value typed later.
TEST_F(BuiltInCommandsTest, EndlessNumbersAreRefusedAsNotANumberIs) {
    // A velocity of (10, 0) makes a called `update` move the sprite, so any update that did run
    // would change x from 5.
    sprite->velocity->set(10, 0);
    struct Case {
        const char* line;
        Lines lines;
    };
    // Infinite values are refused by `set` and by `call` alike; for `call` the method is not
    // invoked at all.
    const Case cases[] = {
        {"set KsG.timeScale nan", {"E:set: 'nan' is not a valid value for number 'timeScale'"}},
        {"set KsG.timeScale 1e999", {"E:set: '1e999' is not a valid value for number 'timeScale'"}},
        {"set KsG.timeScale -1e400",
         {"E:set: '-1e400' is not a valid value for number 'timeScale'"}},
        {"set KsG.worldBounds.x 1e999", {"E:set: '1e999' is not a valid value for number 'x'"}},
        {"call spr.update 1e999",
         {"E:call: '1e999' is not a valid value for a number; 'spr.update' was not called"}},
        {"call spr.setPosition 3 -1e999",
         {"E:call: '-1e999' is not a valid value for a number; 'spr.setPosition' was not "
          "called"}},
    };
    // Each refused line must leave the time scale at 1, the bounds x at -10 and the sprite at 5.
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.line), c.lines) << c.line;
        EXPECT_EQ(KsG::timeScale, 1.0) << c.line;
        EXPECT_EQ(KsG::worldBounds->x, -10) << c.line;
        EXPECT_EQ(sprite->x, 5) << c.line;
    }
    // A finite elapsed time is accepted and the method is called with it.
    EXPECT_EQ(run("call spr.update 0.5"), Lines{"C:call: Called 'spr.update()' with params [0.5]"});
    // Traced: x 5 plus velocity 10 times 0.5 gives 10.
    EXPECT_EQ(sprite->x, 10);
}

// A third word after the value gives the watch entry's display name, and the entry keeps the
// object and field that were written.
TEST_F(BuiltInCommandsTest, SetWithAThirdWordWatchesTheField) {
    // The watch is emptied first, so exactly one entry can be counted afterwards.
    watch().removeAll();
    run("set spr.y 7 SpriteY");
    ASSERT_EQ(watch()._watching.size(), 1u);
    const kestrel::WatchEntry& line = *watch()._watching[0];
    EXPECT_EQ(line.nameDisplay->get_text(), "SpriteY");
    EXPECT_TRUE(line.object == Dynamic(sprite));
    EXPECT_EQ(line.field, Dynamic("y"));
}

// Words are passed to registered functions as they are typed, and paths to methods call them on
// the object.
TEST_F(BuiltInCommandsTest, CallPassesTheWordsAndCallsMethods) {
    run("call hit");
    run("call hit a 2 [x]");
    // The call with no words still appends an empty array, so there are two entries.
    EXPECT_EQ(hits, (std::vector<std::string>{"[]", "[a,2,[x]]"}));
    // `kill` is reached by its name on the registered sprite; its effect shows in `alive`.
    EXPECT_EQ(run("call spr.kill"), Lines{"C:call: Called 'spr.kill()'"});
    EXPECT_FALSE(sprite->alive);
}

// `create` adds the new object to the current state, registers it under the next numeric alias,
// and places it at the typed words or at the mouse.
TEST_F(BuiltInCommandsTest, CreateAddsRegistersAndPlaces) {
    const Ref<kestrel::KsState> state = KsG::get_state();
    // With "false", the object is not placed at the mouse; 10 and 20 are passed on to the
    // constructor as parameters.
    EXPECT_EQ(run("create kestrel.KsSprite false 10 20"),
              (Lines{"C:create: New kestrel.KsSprite created at X = 10 Y = 20 with params [10,20]",
                     "C:create: kestrel.KsSprite registered as object '1'"}));
    // The first created object is registered as "1".
    Dynamic first = console().registeredObjects["1"];
    ASSERT_TRUE(first.as<kestrel::KsSprite>());
    EXPECT_EQ(first.as<kestrel::KsSprite>()->x, 10);
    // The new sprite is the state's last member, so `create` appends it to the state.
    EXPECT_EQ(state->members.get(state->members.length() - 1).get(),
              first.as<kestrel::KsSprite>().get());

    // A frame is stepped after the move, so the mouse position is updated before the next `create`
    // reads it.
    headless().backend().mouseMove(30, 40);
    headless().frames(1);
    // Without "false", placement comes from the mouse, here (30, 40), and with no extra words
    // there is no "with params" part.
    EXPECT_EQ(run("cr kestrel.KsSprite"),
              (Lines{"C:create: New kestrel.KsSprite created at X = 30 Y = 40",
                     "C:create: kestrel.KsSprite registered as object '2'"}));
    // Both created objects sit on `objectStack`, whose size gives the alias number.
    EXPECT_EQ(console().objectStack.size(), 2u);
    // The new alias works in paths.
    EXPECT_EQ(run("set 2.x 3"), Lines{"C:set: KsSprite.x is now 3"});
}

// `fields` prints a header line and then a single line holding every entry, each preceded by a
// newline and followed by its type.
TEST_F(BuiltInCommandsTest, FieldsListsNamesWithTheirValuesTypes) {
    const Lines statics = run("fields KsG");
    ASSERT_EQ(statics.size(), 2u);
    EXPECT_EQ(statics[0], "C:fields: list of fields for KsG");
    for (const char* entry :
         {"\nwidth:Int", "\nelapsed:Float", "\nautoPause:Bool", "\nmouse:KsMouse"})
        EXPECT_NE(statics[1].find(entry), std::string::npos) << entry;

    // A path can point at an object held in a field, here the sprite's scale point.
    const Lines point = run("fields spr.scale");
    ASSERT_EQ(point.size(), 2u);
    EXPECT_NE(point[1].find("\nx:Float"), std::string::npos) << point[1];
    // The second line starts with "C:" directly followed by a newline, since every entry begins
    // with one.
    EXPECT_EQ(point[1].rfind("C:\n", 0), 0u) << "every entry starts a line";
}

// `watchMouse` toggles: the first call adds an entry, and the second call (by its alias) removes
// it.
TEST_F(BuiltInCommandsTest, WatchMouseAddsThenRemoves) {
    watch().removeAll();
    EXPECT_EQ(run("watchMouse"), Lines{"C:watchMouse: Mouse position added to watch window"});
    ASSERT_EQ(watch()._watching.size(), 1u);
    EXPECT_EQ(watch()._watching[0]->nameDisplay->get_text(), "Mouse Position");
    EXPECT_EQ(run("wm"), Lines{"C:watchMouse: Mouse position removed from watch window"});
    EXPECT_TRUE(watch()._watching.empty());
}

// Tracking a point succeeds silently and records the object; tracking something without a profile
// fails with one line and records nothing.
TEST_F(BuiltInCommandsTest, TrackOpensATrackerAndReportsWhatHasNoProfile) {
    // Nothing is logged on success.
    EXPECT_TRUE(run("track spr.scale").empty());
    ASSERT_EQ(kestrel::Tracker::objectsBeingTracked.size(), 1u);
    EXPECT_TRUE(kestrel::Tracker::objectsBeingTracked[0] == Dynamic(sprite->scale));

    // "state" alone names no field: null has no profile, and the program goes on.
    const Lines refused = run("track state");
    // The refusal is exactly one line; only its start is compared.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].rfind("E:Console: 'track' failed: Could not find a tracking profile", 0),
              0u)
        << refused[0];
    // The refused line left the tracked list as the first call made it.
    EXPECT_EQ(kestrel::Tracker::objectsBeingTracked.size(), 1u);
}

// Runs pause, switching, resetting, close and clearLog in one sequence.
TEST_F(BuiltInCommandsTest, StateGameAndOverlayCommands) {
    // The first `pause` pauses the game and the second unpauses it, through `KsG::vcr->paused`.
    EXPECT_EQ(run("pause"), Lines{"C:pause: Game paused"});
    EXPECT_TRUE(KsG::vcr->paused);
    EXPECT_EQ(run("p"), Lines{"C:pause: Game unpaused"});
    EXPECT_FALSE(KsG::vcr->paused);

    const Ref<kestrel::KsState> before = KsG::get_state();
    EXPECT_EQ(run("switchState kestrel.KsState"),
              Lines{"C:switchState: New 'kestrel.KsState' created"});
    // Frames are stepped, so the requested state has taken effect before it is compared.
    headless().frames(2);
    EXPECT_NE(KsG::get_state(), before);
    // The "state" alias is re-pointed to the new state object.
    EXPECT_TRUE(console().registeredObjects["state"] == Dynamic(KsG::get_state()));

    const Ref<kestrel::KsState> switched = KsG::get_state();
    // A reset also makes a new state object, so after two frames the current state differs from
    // the switched one.
    EXPECT_EQ(run("resetState"), Lines{"C:resetState: State has been reset"});
    headless().frames(2);
    EXPECT_NE(KsG::get_state(), switched);
    EXPECT_EQ(run("rg"), Lines{"C:resetGame: Game has been reset"});

    // The overlay is made visible first, so `close` has something to hide; `close` itself logs
    // nothing.
    KsG::debugger->set_visible(true);
    EXPECT_TRUE(run("close").empty());
    EXPECT_FALSE(overlay().get_visible());

    // A line is added to the log first, so `clearLog` has something to clear.
    KsG::log->add(Dynamic("something"));
    run("clearLog");
    EXPECT_TRUE(overlay().log->_lines.empty());
}

// Two lines are run first, so the history is not empty before it is cleared.
TEST_F(BuiltInCommandsTest, ClearHistoryEmptiesTheStoredList) {
    run("help");
    run("listObjects");
    ASSERT_GT(console().cmdHistory.length(), 0);
    EXPECT_EQ(run("ch"), Lines{"C:clearHistory: Command history cleared"});
    EXPECT_EQ(console().cmdHistory.length(), 0);
    // The saved history equals the emptied list, so clearing is stored at once and not only in
    // memory.
    EXPECT_TRUE(saved("history") == console().cmdHistory);
    run("help");
    // A line run after the clear is stored alone, so the stored list did not keep the old entries.
    EXPECT_EQ(saved("history").toString(), "[help]") << "later lines are stored with the new list";
}

// Pins the command table's length and positions, and the registration of `KsG` as its class.
TEST_F(BuiltInCommandsTest, TheTableHoldsEveryCommandInOrderAndTheHub) {
    const auto& commands = console().commands;
    // The 18 entries match the 18 names listed by `help`.
    ASSERT_EQ(commands.size(), 18u);
    // Index 7 is `create`, in the listed order, with three parameters.
    EXPECT_EQ(commands[7]->numParams, 3);
    EXPECT_EQ(commands[7]->paramCutoff, 3);
    // Index 9 is `call`, reached as "call" or "c".
    EXPECT_EQ(commands[9]->aliases, (std::vector<std::string>{"call", "c"}));
    EXPECT_EQ(commands[9]->paramCutoff, 2);
    // The first entry, `help`, has no help text, which is why "help h" printed no description
    // line.
    EXPECT_TRUE(commands[0]->help.isNull());
    // `KsG` is registered as its class, not as an instance, which is why its static fields are
    // reachable by path.
    EXPECT_TRUE(console().registeredObjects["KsG"] ==
                Dynamic(platform::ClassInfo::of<kestrel::KsG>()));
}

}  // namespace

namespace {

// A tilemap "map" reached through the console; its tile sheet is cached under "tiles", so a
// typed word can name it.
class TilemapConsoleTest : public consoletest::ConsoleCommandTest {
protected:
    // Runs the base `SetUp` before caching the sheet and registering the map, so the console
    // exists to register it with.
    void SetUp() override {
        consoletest::ConsoleCommandTest::SetUp();
        // A 32 by 8 bitmap; the loader takes its tile size from the sheet when no size words are
        // given.
        auto sheet = platform::make<platform::BitmapData>(32, 8, true, 0xFFFF0000);
        // Cached under the key "tiles", so a typed word can name the sheet.
        kestrel::KsG::bitmap->add(Dynamic(sheet), false, std::string("tiles"));
        // The tilemap starts empty; every cell comes from the loads below.
        map = platform::create<kestrel::KsTilemap>();
        console().registerObject("map", Dynamic(map));
    }
    // The map is destroyed before the base teardown, as the sprite is in the other fixture.
    void TearDown() override {
        map->destroy();
        consoletest::ConsoleCommandTest::TearDown();
    }
    Ref<kestrel::KsTilemap> map;
};

// Each line runs against the same map, so a case sees the cells the earlier ones left.
TEST_F(TilemapConsoleTest, LoadersAndCellOperationsAnswerToCall) {
    struct Case {
        const char* line;
        Lines log;
        // The cells as printed from the map's `_data` after the line has run.
        const char* cells;  // the map's cells afterwards
    };
    // Traced: "1,2,3" gives [1,2,3]; `setTileByIndex 1 3` writes index 1, giving [1,3,3]; `setTile
    // 2 0 0` writes column 2 of row 0, giving [1,3,0]; `getData` changes nothing; the last load
    // replaces the map with [0,1].
    const Case cases[] = {
        // Left-out words take the loader's defaults: the tile size comes from the sheet.
        {"call map.loadMapFromCSV 1,2,3 tiles",
         {"C:call: Called 'map.loadMapFromCSV()' with params [1,2,3,tiles]"},
         "[1,2,3]"},
        {"call map.setTileByIndex 1 3",
         {"C:call: Called 'map.setTileByIndex()' with params [1,3]"},
         "[1,3,3]"},
        {"call map.setTile 2 0 0",
         {"C:call: Called 'map.setTile()' with params [2,0,0]"},
         "[1,3,0]"},
        {"call map.getData", {"C:call: Called 'map.getData()'"}, "[1,3,0]"},
        {"call map.loadMapFromCSV 0,1 tiles 8 8 null 0 2",
         {"C:call: Called 'map.loadMapFromCSV()' with params [0,1,tiles,8,8,null,0,2]"},
         "[0,1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), c.log);
        // `_data` is converted to a vector of ints so that it prints like the expected cells.
        EXPECT_EQ(platform::Convert<std::vector<int>>::to(map->_data).toString(), c.cells);
    }
    // The last load asked for draw index 2 and left the collide index at its default.
    EXPECT_EQ(map->_drawIndex, 2);
    EXPECT_EQ(map->_collideIndex, 1);
    // Comes from the explicit tile-size word 8 of the last load.
    EXPECT_EQ(map->_tileWidth, 8);
    // The row "0,1" has two cells, so the map is two tiles wide.
    EXPECT_EQ(map->widthInTiles, 2);
}

}  // namespace
