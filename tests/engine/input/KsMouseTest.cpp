#include <gtest/gtest.h>

#include "engine/core/DebugTestClasses.h"
#include "engine/core/DebuggerFrontEnd.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/debug/KsDebugger.h"
#include "engine/input/KsSwipe.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/mouse/KsMouseButton.h"
#include "engine/input/mouse/KsMouseButtonID.h"
#include "platform/backend/Cursor.h"
#include "platform/backend/HeadlessBackend.h"

namespace {

using kestrel::KsG;

// The game's mouse, fed through the headless backend's pointer events.
class KsMouseTest : public testsupport::DebugGameTest {
protected:
    void SetUp() override { start(); }
    kestrel::KsMouse& mouse() { return *KsG::mouse; }
    platform::HeadlessBackend& backend() { return headless().backend(); }
};

TEST_F(KsMouseTest, PositionFollowsThePointer) {
    backend().mouseMove(100, 50);
    mouse().update();
    EXPECT_EQ(mouse().screenX, 100);
    EXPECT_EQ(mouse().screenY, 50);
    EXPECT_EQ(mouse().x, 100);
    EXPECT_EQ(mouse().y, 50);
}

TEST_F(KsMouseTest, AClickBetweenTwoUpdatesIsSeenAsJustReleasedWithASwipe) {
    KsG::swipes.clear();
    backend().mouseDown(0);
    backend().mouseUp(0);
    mouse().update();
    EXPECT_FALSE(mouse().get_justPressed());
    EXPECT_TRUE(mouse().get_justReleased());
    ASSERT_EQ(KsG::swipes.size(), 1u);
    EXPECT_EQ(KsG::swipes[0]->ID, kestrel::KsMouseButtonID::LEFT);
    EXPECT_EQ(KsG::swipes[0]->_startTimeInTicks, -1);
}

TEST_F(KsMouseTest, AHeldButtonIsJustPressedOnceThenPressed) {
    backend().mouseDown(2);
    mouse().update();
    EXPECT_TRUE(mouse().get_justPressedRight());
    mouse().update();
    EXPECT_FALSE(mouse().get_justPressedRight());
    EXPECT_TRUE(mouse().get_pressedRight());
    EXPECT_FALSE(mouse().get_pressed());
}

TEST_F(KsMouseTest, TheWheelKeepsTheLastDeltaForOneUpdate) {
    backend().mouseWheel(3);
    backend().mouseWheel(-1);
    mouse().update();
    EXPECT_EQ(mouse().wheel, -1);
    mouse().update();
    EXPECT_EQ(mouse().wheel, 0);
}

TEST_F(KsMouseTest, LeavingTheWindowReleasesTheRightButtonOnly) {
    backend().mouseDown(0);
    backend().mouseDown(2);
    mouse().update();
    mouse().update();
    backend().mouseLeave();
    mouse().update();
    EXPECT_TRUE(mouse().get_justReleasedRight());
    EXPECT_TRUE(mouse().get_pressed());
}

TEST_F(KsMouseTest, TheVisibleOverlayUnderThePointerTakesTheClicks) {
    KsG::debugger->set_visible(true);
    headless().game().debugger->hasMouse = true;
    backend().mouseDown(0);
    mouse().update();
    EXPECT_FALSE(mouse().get_pressed());
    headless().game().debugger->hasMouse = false;
    KsG::debugger->set_visible(false);
}

TEST_F(KsMouseTest, FocusLossShowsTheSystemCursorAndFocusRestoresTheEngineCursor) {
    mouse().set_visible(true);
    ASSERT_TRUE(mouse().cursorContainer->get_visible());
    mouse().onFocusLost();
    EXPECT_FALSE(mouse().cursorContainer->get_visible());
    EXPECT_TRUE(platform::Cursor::isVisible());
    backend().mouseDown(0);
    mouse().onFocus();
    EXPECT_TRUE(mouse().cursorContainer->get_visible());
    EXPECT_FALSE(platform::Cursor::isVisible());
    EXPECT_FALSE(mouse().get_pressed());
}

}  // namespace
