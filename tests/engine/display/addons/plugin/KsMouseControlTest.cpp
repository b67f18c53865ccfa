/*
 * Tests the mouse-control plugin, which picks one pressed extended sprite as the click or drag
 * target. When the left button is just pressed over a sprite, that sprite's update pushes it onto
 * a shared static click stack. The plugin's update then picks one target by sortIndex and
 * sortOrder, empties the stack, and releases the target once the button is up. The fixture places
 * two overlapping sprites under the pointer and keeps one plugin instance. Because much of the
 * plugin's state is static, the tests read and set class-level fields directly, and the order of
 * sprite and plugin updates matters.
 */
#include "../../particles/ParticleWorld.h"
#include "engine/core/KsState.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"

namespace particletest {
namespace {

using kestrel::KsExtendedSprite;
using kestrel::KsInputState;
using kestrel::KsMouseControl;

// Two 32 x 16 sprites overlapping under the pointer at (5, 22); the lower one has the larger y.
class KsMouseControlTest : public ParticleWorld {
protected:
    void SetUp() override {
        ParticleWorld::SetUp();
        // Each sprite spans 16 in y, so the upper one covers y 10 to 26 and the lower 20 to 36.
        // Both contain the pointer at y 22.
        upper = extendedSprite(0, 10);
        lower = extendedSprite(0, 20);
        pointAt(5, 22);
    }

    // A left press seen by both sprites' updates.
    void press() {
        // Both sprite updates run while the button is just pressed, so each sprite stacks itself
        // before the plugin runs.
        leftButton(KsInputState::JUST_PRESSED);
        upper->update(0);
        lower->update(0);
    }

    Ref<KsExtendedSprite> upper;
    Ref<KsExtendedSprite> lower;
    // This instance is updated by hand. The drag and click tests also add a separate instance to
    // KsG::plugins.
    Ref<KsMouseControl> control = platform::make<KsMouseControl>();
};

TEST_F(KsMouseControlTest, PressedSpritesAreRankedBySortIndexInSortOrder) {
    struct Case {
        int order;
        bool lowerWins;
    };
    // With sortIndex y, ascending order must pick the sprite with the larger y (lower, at 20), and
    // descending must pick upper (at 10).
    for (const Case& c :
         {Case{KsMouseControl::ASCENDING, true}, Case{KsMouseControl::DESCENDING, false}}) {
        SCOPED_TRACE(c.order);
        KsMouseControl::sortOrder = c.order;
        press();
        ASSERT_EQ(KsMouseControl::_clickStack.size(), 2u);
        control->update(0);
        EXPECT_EQ(KsMouseControl::clickTarget, c.lowerWins ? lower : upper);
        EXPECT_TRUE(KsMouseControl::clickTarget->isPressed);
        // Picking a target empties the stack. The release then clears clickTarget and unpresses
        // both sprites, so the next loop pass starts clean.
        EXPECT_TRUE(KsMouseControl::_clickStack.empty());
        leftButton(KsInputState::RELEASED);
        control->update(0);
        EXPECT_EQ(KsMouseControl::clickTarget, nullptr);
        EXPECT_FALSE(upper->isPressed || lower->isPressed);
    }
}

TEST_F(KsMouseControlTest, PressOutsideTheMouseZoneIsNotStacked) {
    KsMouseControl::mouseZone = platform::make<kestrel::KsRect>(100, 100, 50, 50);
    press();
    EXPECT_TRUE(KsMouseControl::_clickStack.empty());
    // The pointer at (5, 22) lies exactly on this zone's far corner, at 0 + 5 and 0 + 22, and both
    // presses must still be stacked.
    KsMouseControl::mouseZone = platform::make<kestrel::KsRect>(0, 0, 5, 22);  // edges count
    press();
    EXPECT_EQ(KsMouseControl::_clickStack.size(), 2u);
}

TEST_F(KsMouseControlTest, PressesReleasedBeforeThePluginRunsStayOnTheStack) {
    press();
    leftButton(KsInputState::RELEASED);
    // A plugin update that already sees the button released must leave the two stacked presses
    // alone. The next press and update resolve them, with lower winning.
    control->update(0);
    EXPECT_EQ(KsMouseControl::_clickStack.size(), 2u);
    press();
    control->update(0);
    EXPECT_EQ(KsMouseControl::clickTarget, lower);
}

TEST_F(KsMouseControlTest, MovingThePointerFromTheDrawingPositionStartsTheDrag) {
    KsG::plugins->add(platform::make<KsMouseControl>());
    lower->enableMouseDrag();
    // _point is set to the pointer, so the drag must not start while the held press stays at (5,
    // 22). It starts only once the pointer moves to (6, 22).
    lower->_point->set(5, 22);
    press();
    control->update(0);
    ASSERT_EQ(KsMouseControl::clickTarget, lower);
    leftButton(KsInputState::PRESSED);
    control->update(0);
    EXPECT_FALSE(KsMouseControl::isDragging);
    pointAt(6, 22);
    control->update(0);
    EXPECT_TRUE(KsMouseControl::isDragging);
    EXPECT_EQ(KsMouseControl::dragTarget, lower);
    EXPECT_TRUE(lower->isDragged);
}

TEST_F(KsMouseControlTest, LeavingTheZoneWhileReleasingReleasesTheTargetOnce) {
    KsG::plugins->add(platform::make<KsMouseControl>());
    lower->enableMouseClicks(true);
    upper->enableMouseClicks(true);
    press();
    control->update(0);
    // The zone moves away before the release, yet the target must still get exactly one click, and
    // the plugin must end with no click target.
    KsMouseControl::mouseZone = platform::make<kestrel::KsRect>(100, 100, 10, 10);
    leftButton(KsInputState::JUST_RELEASED);
    control->update(0);
    EXPECT_EQ(lower->get_clicks(), 1);
    EXPECT_FALSE(KsMouseControl::_hasClickTarget);
}

TEST_F(KsMouseControlTest, PointerSpeedIsMeasuredOnTheScreen) {
    // Speed is the change in screen position between updates: (13 - 10, 5 - 10) gives 3 and -5.
    mouse().screenX = 10;
    mouse().screenY = 10;
    control->update(0);
    mouse().screenX = 13;
    mouse().screenY = 5;
    mouse().x = 500;  // a scrolled camera moves the world position, not the speed
    control->update(0);
    EXPECT_EQ(KsMouseControl::speedX, 3);
    EXPECT_EQ(KsMouseControl::speedY, -5);
}

TEST_F(KsMouseControlTest, DestroyedSpritesLeaveTheStackAndTheClickTarget) {
    press();
    // Destroying a stacked sprite must remove it from the stack. Destroying the chosen target must
    // clear clickTarget and _hasClickTarget, so the later release has nothing to act on.
    upper->destroy();
    ASSERT_EQ(KsMouseControl::_clickStack.size(), 1u);
    EXPECT_EQ(KsMouseControl::_clickStack.front(), lower);
    control->update(0);
    ASSERT_EQ(KsMouseControl::clickTarget, lower);
    lower->destroy();
    EXPECT_EQ(KsMouseControl::clickTarget, nullptr);
    EXPECT_FALSE(KsMouseControl::_hasClickTarget);
    leftButton(KsInputState::RELEASED);
    control->update(0);  // nothing left to release
    EXPECT_EQ(KsMouseControl::clickTarget, nullptr);
}

TEST_F(KsMouseControlTest, StateSwitchEmptiesTheStack) {
    press();
    ASSERT_EQ(KsMouseControl::_clickStack.size(), 2u);
    // After a switch to a new state and three headless frames, the stack must be empty.
    KsG::switchState(platform::create<kestrel::KsState>());
    headless().frames(3);
    EXPECT_TRUE(KsMouseControl::_clickStack.empty());
}

TEST_F(KsMouseControlTest, ClearEndsClickAndDragButKeepsTheStack) {
    KsG::plugins->add(platform::make<KsMouseControl>());
    lower->enableMouseDrag();
    press();
    control->update(0);
    // The drag is set by hand so clear() can be seen ending both the press and the drag. Upper's
    // extra update pushes one entry that clear() must keep.
    KsMouseControl::isDragging = true;
    KsMouseControl::dragTarget = lower;
    lower->startDrag();
    upper->update(0);  // still just pressed: stacked again
    KsMouseControl::clear();
    EXPECT_FALSE(lower->isPressed);
    EXPECT_FALSE(lower->isDragged);
    EXPECT_EQ(KsMouseControl::dragTarget, nullptr);
    EXPECT_FALSE(KsMouseControl::isDragging);
    EXPECT_EQ(KsMouseControl::_clickStack.size(), 1u);
}

}  // namespace
}  // namespace particletest
