/*
 * Tests the game's touch manager fed by headless touch events. Unlike the mouse, a begin or move
 * event sets the touch's position and press state at once. update() then steps the input states,
 * records a swipe on release and retires ended touches. Retired touches go to a pool that later
 * begins take from, last retired first.
 */
#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/input/KsInput.h"
#include "engine/input/KsSwipe.h"
#include "engine/input/touch/KsTouch.h"
#include "engine/input/touch/KsTouchManager.h"
#include "engine/math/KsPoint.h"
#include "platform/backend/HeadlessBackend.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::KsG;
using kestrel::KsTouch;
using kestrel::KsTouchManager;
using S = kestrel::KsInputState;

// The game's touch manager, fed through the headless backend's touch events.
class KsTouchTest : public testsupport::HeadlessGameTest {
protected:
    // KsG::swipes is a shared global, so it is emptied before each test counts swipes.
    void SetUp() override {
        start();
        KsG::swipes.clear();
    }
    KsTouchManager& touches() { return *KsG::touches; }
    void begin(int id, double x, double y) { headless().backend().touch("touchBegin", id, x, y); }
    void end(int id, double x = 0, double y = 0) {
        headless().backend().touch("touchEnd", id, x, y);
    }
    void move(int id, double x, double y) { headless().backend().touch("touchMove", id, x, y); }
    // The touch must exist: a null touch from getByID would be dereferenced here.
    int state(int id) { return touches().getByID(id)->input->current; }
};

// The begin's fractional coordinates are cut to whole pixels (10.9 to 10). A move updates
// screenX/Y without any update() call.
TEST_F(KsTouchTest, ABeginPlacesAndPressesATouchInWholePixels) {
    begin(7, 10.9, 20.2);
    platform::Ref<KsTouch> touch = touches().getByID(7);
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->_globalScreenX, 10);
    EXPECT_EQ(touch->_globalScreenY, 20);
    EXPECT_EQ(touch->x, 10);
    EXPECT_EQ(touch->get_touchPointID(), 7);
    EXPECT_TRUE(touch->get_justPressed());
    move(7, 30, 40);
    EXPECT_EQ(touch->screenX, 30);
    EXPECT_EQ(touch->screenY, 40);
}

// The press time (tick 100) and place are taken in the first update. The release update at tick
// 350 gives a swipe of (350 - 100) / 1000 = 0.25 s. The touch shows released on the second update
// after its end and is retired to the pool on the third.
TEST_F(KsTouchTest, ATouchLivesThroughItsStatesAndIsRetiredOnTheThirdUpdateAfterItsEnd) {
    headless().game().ticks = 100;
    begin(1, 5, 6);
    touches().update();
    EXPECT_EQ(state(1), S::JUST_PRESSED);
    platform::Ref<KsTouch> touch = touches().getByID(1);
    EXPECT_EQ(touch->justPressedPosition->x, 5);
    EXPECT_EQ(touch->justPressedTimeInTicks, 100);
    touches().update();
    EXPECT_EQ(state(1), S::PRESSED);

    headless().game().ticks = 350;
    end(1);
    touches().update();
    EXPECT_EQ(state(1), S::JUST_RELEASED);
    ASSERT_EQ(KsG::swipes.size(), 1u);
    EXPECT_EQ(KsG::swipes[0]->ID, 1);
    EXPECT_DOUBLE_EQ(KsG::swipes[0]->get_duration(), 0.25);
    touches().update();
    EXPECT_TRUE(touch->get_released());
    EXPECT_EQ(touches().list.size(), 1u);
    touches().update();
    EXPECT_TRUE(touches().list.empty());
    EXPECT_FALSE(touches().getByID(1));
    EXPECT_EQ(touches()._inactiveTouches.size(), 1u);
}

// The swipe does not take the begin's point (8, 9). It takes the touch's stored press data: point
// (0, 0) and time -1, since no update saw the press.
TEST_F(KsTouchTest, ATapBetweenUpdatesIsOnlySeenReleasedWithTheFormerPressData) {
    begin(3, 8, 9);
    end(3);
    touches().update();
    EXPECT_EQ(state(3), S::JUST_RELEASED);
    ASSERT_EQ(KsG::swipes.size(), 1u);
    EXPECT_EQ(KsG::swipes[0]->startPosition->x, 0);
    EXPECT_EQ(KsG::swipes[0]->_startTimeInTicks, -1);
}

// After two updates touches 1 and 2 are pressed, so justStarted finds only touch 4. onFocusLost
// retires every touch in list order, and the next begin reuses the last retired touch's object,
// already just pressed.
TEST_F(KsTouchTest, TouchesKeepTheirBeginOrderAndRetiredOnesAreReusedLastFirst) {
    begin(1, 0, 0);
    begin(2, 0, 0);
    EXPECT_EQ(touches().getFirst()->get_touchPointID(), 1);
    touches().update();
    touches().update();
    begin(4, 0, 0);
    EXPECT_EQ(touches().justStarted().size(), 1u) << "touches 1 and 2 are held by now";

    platform::Ref<KsTouch> newest = touches().list.back();
    touches().onFocusLost();
    EXPECT_TRUE(touches().list.empty());
    EXPECT_TRUE(touches()._touchesCache.empty());
    ASSERT_EQ(touches()._inactiveTouches.size(), 3u);
    begin(9, 1, 1);
    EXPECT_EQ(touches().getByID(9), newest) << "retired in list order, reused last first";
    EXPECT_EQ(state(9), S::JUST_PRESSED);
}

// Ends and moves for an ID with no live touch neither create a touch nor retire one.
TEST_F(KsTouchTest, EventsOfUnknownTouchPointsChangeNothing) {
    end(5);
    move(5, 3, 3);
    EXPECT_TRUE(touches().list.empty());
    EXPECT_TRUE(touches()._inactiveTouches.empty());
}

// Both pre-filled entries are dropped, so only the one just-started touch remains.
TEST_F(KsTouchTest, JustStartedEmptiesTheGivenListFirst) {
    begin(1, 0, 0);
    KsTouchManager::Touches given = {platform::make<KsTouch>(), platform::make<KsTouch>()};
    touches().justStarted(&given);
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0]->get_touchPointID(), 1);
}

}  // namespace
