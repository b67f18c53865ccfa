/*
 * Checks the debugger front ends reached through KsG (debugger, console, watch, bitmapLog) against
 * the game's KsDebugger overlay in a headless game. Each test calls a front end and then reads the
 * matching window's fields. The debugger front end shows the overlay, opens Tracker windows chosen
 * by TrackerProfile, and signals drawDebug changes. The others forward to the overlay's console,
 * watch and bitmap log. TearDown destroys every tracker left open and clears the static
 * Tracker::profiles, so no test inherits another's windows or profiles.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/KsObject.h"
#include "engine/core/KsSprite.h"
#include "engine/core/frontEnds/BitmapLogFrontEnd.h"
#include "engine/core/frontEnds/ConsoleFrontEnd.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/core/frontEnds/WatchFrontEnd.h"
#include "engine/debug/BitmapLog.h"
#include "engine/debug/CommandEntry.h"
#include "engine/debug/Console.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/Tracker.h"
#include "engine/debug/TrackerProfile.h"
#include "engine/debug/Watch.h"
#include "engine/debug/WatchEntry.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/text/TextField.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Reflect.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::KsG;
using platform::ClassInfo;
using platform::Dynamic;
using platform::Ref;

class DebuggerFrontEndTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override { start(); }
    void TearDown() override {
        // Loops over a copy of _windows, so the iteration is not disturbed if destroying a tracker
        // changes the overlay's list.
        for (const auto& window : std::vector<Ref<kestrel::Window>>(overlay()._windows)) {
            if (auto tracker = window.as<kestrel::Tracker>()) tracker->destroy();
        }
        kestrel::Tracker::profiles = nullptr;
        testsupport::HeadlessGameTest::TearDown();
    }
    // The overlay is the game's own KsDebugger, while KsG::debugger is the front end that drives
    // it.
    kestrel::KsDebugger& overlay() { return *headless().game().debugger; }
};

TEST_F(DebuggerFrontEndTest, StartsHiddenWithItsDefaults) {
    // The defaults are two toggle key codes and precision 3, with the front end and the overlay
    // both hidden and debug drawing off.
    EXPECT_EQ(KsG::debugger->toggleKeys, (std::vector<int>{192, 220}));
    EXPECT_EQ(KsG::debugger->precision, 3);
    EXPECT_FALSE(KsG::debugger->visible);
    EXPECT_FALSE(KsG::debugger->drawDebug);
    EXPECT_FALSE(overlay().get_visible());
}

TEST_F(DebuggerFrontEndTest, DrawDebugSignalsChangesBeforeStoringThem) {
    std::vector<bool> seen;
    KsG::debugger->drawDebugChanged->add([&seen] { seen.push_back(KsG::debugger->drawDebug); });
    KsG::debugger->set_drawDebug(true);
    KsG::debugger->set_drawDebug(true);
    KsG::debugger->set_drawDebug(false);
    // The handler reads drawDebug during the signal and sees the old value, so the signal comes
    // before the store. The repeated true changes nothing and sends nothing.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(KsG::debugger->drawDebug);
}

TEST_F(DebuggerFrontEndTest, VisibleShowsTheOverlayAndStoresTheFlag) {
    KsG::debugger->set_visible(true);
    EXPECT_TRUE(overlay().get_visible());
    EXPECT_TRUE(KsG::debugger->visible);
    KsG::debugger->set_visible(false);
    EXPECT_FALSE(overlay().get_visible());
}

TEST_F(DebuggerFrontEndTest, TrackOpensOneWindowPerObject) {
    auto object = platform::create<kestrel::KsObject>(1, 2, 3, 4);
    std::size_t windowsBefore = overlay()._windows.size();
    Ref<kestrel::Tracker> tracker = KsG::debugger->track(Dynamic(object));
    ASSERT_TRUE(tracker);
    EXPECT_EQ(overlay()._windows.size(), windowsBefore + 1);
    EXPECT_EQ(tracker->get_parent(), &overlay());
    // A second track of the same object returns null and adds no window.
    EXPECT_FALSE(KsG::debugger->track(Dynamic(object)));
    EXPECT_EQ(overlay()._windows.size(), windowsBefore + 1);
    // The profile of KsObject extends those of KsRect and KsBasic: their fields come first.
    ASSERT_FALSE(tracker->_watching.empty());
    EXPECT_EQ(tracker->_watching.front()->field, Dynamic("width"));
}

TEST_F(DebuggerFrontEndTest, TrackWithoutAProfileThrowsWithTheSimpleClassName) {
    struct Case {
        Dynamic value;
        const char* className;
    };
    // A value without a class (a number, a Bool, null) is named by the text null.
    const Case cases[] = {
        {Dynamic(platform::make<kestrel::TrackerProfile>(nullptr)), "TrackerProfile"},
        {Dynamic(680), "null"},
        {Dynamic(true), "null"},
        {Dynamic(), "null"},
    };
    // A TrackerProfile instance has a class but no profile of its own, so its simple name appears.
    // The same message, with the name in single quotes, is expected from the direct call and from
    // Reflect::callMethod.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const std::string expected = std::string(
                                         "Could not find a tracking profile for object "
                                         "of class '") +
                                     c.className + "'.";
        try {
            KsG::debugger->track(c.value);
            ADD_FAILURE() << "expected an exception";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.what(), expected);
        }
        // By name the same failure reaches the caller.
        try {
            platform::Reflect::callMethod(Dynamic(KsG::debugger), "track", {c.value});
            ADD_FAILURE() << "expected an exception by name";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.what(), expected);
        }
    }
}

TEST_F(DebuggerFrontEndTest, AnAddedProfileWinsOverTheBuiltInOne) {
    auto profile = platform::make<kestrel::TrackerProfile>(ClassInfo::of<kestrel::KsObject>(),
                                                           std::vector<std::string>{"health"});
    KsG::debugger->addTrackerProfile(profile);
    // A null profile changes nothing: the added one is still found.
    KsG::debugger->addTrackerProfile(nullptr);
    // The last matching profile wins, even over a built-in one for a subclass.
    auto sprite = platform::create<kestrel::KsSprite>();
    EXPECT_EQ(kestrel::Tracker::findProfile(Dynamic(sprite)), profile);
    auto object = platform::create<kestrel::KsObject>();
    EXPECT_EQ(kestrel::Tracker::findProfile(Dynamic(object)), profile);
    Ref<kestrel::Tracker> tracker = KsG::debugger->track(Dynamic(object));
    ASSERT_TRUE(tracker);
    // The tracker watches only the added profile's field, not the built-in KsObject fields.
    ASSERT_EQ(tracker->_watching.size(), 1u);
    EXPECT_EQ(tracker->_watching[0]->field, Dynamic("health"));
}

TEST_F(DebuggerFrontEndTest, ConsoleRegistrationsReachTheConsoleWindow) {
    kestrel::Console& console = *overlay().console;
    KsG::console->registerObject("thing", Dynamic(1));
    // Registering the same name again replaces the value, so thing reads 2.
    KsG::console->registerObject("thing", Dynamic(2));
    KsG::console->registerFunction("f", Dynamic("fn"));
    EXPECT_EQ(console.registeredObjects["thing"].toInt(), 2);
    EXPECT_EQ(console.registeredFunctions["f"].asString(), "fn");

    std::size_t before = console.commands.size();
    // Given only aliases and a function, the command gets no parameters, a cutoff of -1 and null
    // help texts.
    KsG::console->addCommand({"go", "g"}, Dynamic("run"));
    ASSERT_EQ(console.commands.size(), before + 1);
    const kestrel::CommandEntry& entry = *console.commands.back();
    EXPECT_EQ(entry.aliases, (std::vector<std::string>{"go", "g"}));
    EXPECT_EQ(entry.numParams, 0);
    EXPECT_EQ(entry.paramCutoff, -1);
    EXPECT_TRUE(entry.help.isNull());
    EXPECT_TRUE(entry.paramHelp.isNull());
}

TEST_F(DebuggerFrontEndTest, WatchEntriesAreAddedOnceAndRemovedByObjectOrQuickName) {
    kestrel::Watch& watch = *overlay().watch;
    // Emptied first, so the counts below start from zero.
    watch.removeAll();
    auto object = platform::create<kestrel::KsObject>(5, 6);
    KsG::watch->add(Dynamic(object), "x");
    KsG::watch->add(Dynamic(object), "x", Dynamic("X"));
    KsG::watch->add(Dynamic(object), "y");
    KsG::watch->addQuick("speed", Dynamic(3));
    KsG::watch->addQuick("speed", Dynamic(4));
    watch.update();
    // Three entries result: the second add of the object's x adds nothing, and addQuick with a
    // taken name only updates the value, which shows as 4.
    ASSERT_EQ(watch._watching.size(), 3u);
    // update refreshes the value texts from the watched objects, so x of the object at (5, 6)
    // shows 5.
    EXPECT_EQ(watch._watching[0]->valueDisplay->get_text(), "5");
    EXPECT_EQ(watch._watching[2]->valueDisplay->get_text(), "4");

    KsG::watch->remove(Dynamic(object), Dynamic("x"));
    ASSERT_EQ(watch._watching.size(), 2u);
    KsG::watch->removeQuick("speed");
    ASSERT_EQ(watch._watching.size(), 1u);
    EXPECT_EQ(watch._watching[0]->field, Dynamic("y"));
    // A null field removes every remaining entry for the object.
    KsG::watch->remove(Dynamic(object), nullptr);
    EXPECT_TRUE(watch._watching.empty());

    // The mouse watch is a single entry named Mouse Position, and removeMouse removes it.
    KsG::watch->addMouse();
    ASSERT_EQ(watch._watching.size(), 1u);
    EXPECT_EQ(watch._watching[0]->nameDisplay->get_text(), "Mouse Position");
    KsG::watch->removeMouse();
    EXPECT_TRUE(watch._watching.empty());
}

TEST_F(DebuggerFrontEndTest, BitmapLogKeepsCopiesAndClearsFromTheEnd) {
    kestrel::BitmapLog& log = *overlay().bitmapLog;
    auto first = platform::make<platform::BitmapData>(2, 2);
    KsG::bitmapLog->add(first);
    KsG::bitmapLog->add(platform::make<platform::BitmapData>(3, 3), "second");
    KsG::bitmapLog->add(nullptr, "ignored");
    ASSERT_EQ(log._entries.size(), 2u);
    EXPECT_EQ(log._entries[0].name, "");
    // The log keeps a copy, not the bitmap passed in. A null bitmap adds no entry, a missing name
    // is stored as empty, and adding makes the log visible.
    EXPECT_NE(log._entries[0].bitmap, first);
    EXPECT_TRUE(log.get_visible());
    // clearAt with no index removes the last entry, leaving the first, 2 by 2 one.
    KsG::bitmapLog->clearAt();
    ASSERT_EQ(log._entries.size(), 1u);
    EXPECT_EQ(log._entries[0].bitmap->get_width(), 2);
    KsG::bitmapLog->clear();
    EXPECT_TRUE(log._entries.empty());
}

}  // namespace
