/*
 * Tests the debugger's Tracker windows: the order of the default profile table and how a profile
 * added later is chosen, which lines a sprite, the hub class and a state get, the
 * one-window-per-object rule with its window count, and a window built with no profile. Each
 * window is opened through KsG::debugger->track, which answers null when it opens nothing. The
 * fixture's TearDown closes any tracker still open and clears Tracker::profiles and the window
 * count, so every test starts with no profiles and no trackers.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConsoleFixture.h"
#include "engine/core/KsSprite.h"
#include "engine/core/KsState.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/debug/TrackerProfile.h"
#include "engine/debug/WatchEntry.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/ClassInfo.h"

namespace {

using kestrel::KsG;
using kestrel::Tracker;
using kestrel::TrackerProfile;
using platform::ClassInfo;
using platform::Dynamic;
using platform::Ref;
using Names = std::vector<std::string>;

class TrackerTest : public consoletest::ConsoleCommandTest {
protected:
    // Answers the name cells in _watching order, which is the order the profile's fields were laid
    // out.
    static Names lineNames(const Tracker& tracker) {
        Names names;
        for (const auto& line : tracker._watching) names.push_back(line->nameDisplay->get_text());
        return names;
    }
    // Goes through the debugger front end rather than building a Tracker, so the check that an
    // object is already tracked and the window counting both run.
    static Ref<Tracker> track(const Dynamic& value) { return KsG::debugger->track(value); }
};

// Lists each default profile by its class name, and "(missing)" when a profile's objectClass is
// null, so an unresolved class shows up as a mismatch instead of a null dereference.
TEST_F(TrackerTest, TheDefaultProfilesComeInTableOrder) {
    Tracker::initProfiles();
    const Names expected = {"kestrel.KsG",
                            "kestrel.math.KsPoint",
                            "kestrel.math.KsRect",
                            "kestrel.KsBasic",
                            "kestrel.KsObject",
                            "kestrel.tile.KsTilemap",
                            "kestrel.KsSprite",
                            "kestrel.ui.KsTypedButton",
                            "kestrel.ui.KsBar",
                            "kestrel.text.KsText",
                            "kestrel.group.KsTypedGroup",
                            "kestrel.group.KsTypedSpriteGroup",
                            "kestrel.KsState",
                            "kestrel.KsCamera",
                            "kestrel.tweens.KsTween",
                            "kestrel.util.KsPath",
                            "kestrel.util.KsTimer",
                            "kestrel.animation.KsAnimationController",
                            "kestrel.effects.particles.KsTypedEmitter",
                            "kestrel.input.mouse.KsMouse",
                            "kestrel.input.touch.KsTouch",
                            "kestrel.input.gamepad.KsGamepad",
                            "kestrel.input.KsSwipe",
                            "platform.display.DisplayObject",
                            "platform.geom.Point",
                            "platform.geom.Rectangle",
                            "platform.geom.Matrix"};
    Names found;
    for (const auto& profile : *Tracker::profiles)
        found.push_back(profile->objectClass ? profile->objectClass->name() : "(missing)");
    EXPECT_EQ(found, expected);

    // A profile added before any tracker opened comes after the defaults, and wins.
    Tracker::profiles = nullptr;
    // Profiles were cleared just above, so addProfile must build the defaults first: 27 defaults
    // plus this one gives the 28 checked below.
    auto mine = platform::make<TrackerProfile>(ClassInfo::of<kestrel::KsSprite>(), Names{"x"});
    Tracker::addProfile(mine);
    EXPECT_EQ(Tracker::profiles->size(), 28u);
    auto sprite = platform::create<kestrel::KsSprite>();
    // Expected even though a default KsSprite profile sits earlier in the list.
    EXPECT_EQ(Tracker::findProfile(Dynamic(sprite)), mine);
    sprite->destroy();
}

TEST_F(TrackerTest, ASpriteShowsItsExtensionsFirstInTheirOrder) {
    auto sprite = platform::create<kestrel::KsSprite>(3, 4);
    // The sprite was created at (3, 4), which the value checks below rely on.
    Ref<Tracker> tracker = track(Dynamic(sprite));
    ASSERT_TRUE(tracker);
    EXPECT_EQ(lineNames(*tracker),
              (Names{"velocity", "acceleration", "drag", "angle", "immovable", "width", "height",
                     "x", "y", "active", "visible", "alive", "exists", "frameWidth", "frameHeight",
                     "alpha", "origin", "offset", "scale"}));
    EXPECT_EQ(tracker->_width, 200);
    EXPECT_EQ(tracker->_height, 302);
    EXPECT_EQ(tracker->_title->get_text(), "KsSprite");
    // Value cells are only filled by update(); index 7 is "x", which shows 3, and index 10 is
    // "visible", which shows "true".
    tracker->update();
    EXPECT_EQ(tracker->_watching[7]->valueDisplay->get_text(), "3");
    EXPECT_EQ(tracker->_watching[10]->valueDisplay->get_text(), "true");
    sprite->destroy();
}

TEST_F(TrackerTest, ClassesAndStatesGetTheirOwnProfiles) {
    // The class itself is tracked, with a title given in place of the class name.
    Ref<Tracker> hub = KsG::debugger->track(Dynamic(ClassInfo::of<KsG>()), "Hub");
    ASSERT_TRUE(hub);
    EXPECT_EQ(lineNames(*hub).size(), 14u);
    EXPECT_EQ(lineNames(*hub)[2], "worldBounds.x");
    EXPECT_EQ(hub->_title->get_text(), "Hub");
    hub->update();
    // The first line reads KsG::width, so the expected text is built from it.
    EXPECT_EQ(hub->_watching[0]->valueDisplay->get_text(), std::to_string(KsG::width));
    EXPECT_EQ(hub->_watching[2]->valueDisplay->get_text(), "-10");

    Ref<Tracker> state = track(Dynamic(KsG::get_state()));
    ASSERT_TRUE(state);
    EXPECT_EQ(lineNames(*state),
              (Names{"length", "members.length", "maxSize", "active", "visible", "alive", "exists",
                     "persistentUpdate", "persistentDraw", "destroySubStates", "bgColor"}));
}

// The first two windows hold sprites and the third holds a point; the third window's position is
// checked after the two before it.
TEST_F(TrackerTest, OneWindowPerObjectCascadingFromTheLastSwitch) {
    auto a = platform::create<kestrel::KsSprite>();
    auto b = platform::create<kestrel::KsSprite>();
    auto point = kestrel::KsPoint::get(1, 2);
    Ref<Tracker> first = track(Dynamic(a));
    EXPECT_FALSE(track(Dynamic(a))) << "an object already tracked opens nothing";
    Ref<Tracker> second = track(Dynamic(b));
    Ref<Tracker> third = track(Dynamic(point));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->get_x(), 160);
    EXPECT_EQ(third->get_y(), 70);
    EXPECT_EQ(Tracker::_numTrackerWindows, 3);

    // Closing drops the window count and frees the object, so tracking it again succeeds.
    first->close();
    EXPECT_EQ(Tracker::_numTrackerWindows, 2);
    EXPECT_TRUE(track(Dynamic(a))) << "after closing, the object can be tracked again";

    // The count is reset before the windows close themselves: it never goes below 0.
    Tracker::onStateSwitch();
    // The new state takes effect within the two frames stepped next, and by then the trackers have
    // closed.
    KsG::switchState(platform::create<kestrel::KsState>());
    headless().frames(2);
    EXPECT_EQ(Tracker::_numTrackerWindows, 0);
    EXPECT_TRUE(Tracker::objectsBeingTracked.empty());
    for (const auto& window : overlay()._windows) EXPECT_FALSE(window.as<Tracker>());
    a->destroy();
    b->destroy();
}

// Built directly, bypassing track(), so nothing is counted; with no profile there are no lines and
// the window keeps only the height checked below, while the title still comes from the object's
// class.
TEST_F(TrackerTest, ANullProfileGivesAnEmptyWindow) {
    auto point = kestrel::KsPoint::get(1, 2);
    auto empty = platform::create<Tracker>(nullptr, Dynamic(point));
    EXPECT_TRUE(empty->_watching.empty());
    EXPECT_EQ(empty->_height, 30);
    EXPECT_EQ(empty->_title->get_text(), "KsPoint");
    empty->close();
}

}  // namespace
