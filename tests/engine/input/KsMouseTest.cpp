/*
 * Tests the engine mouse by queuing headless backend pointer events (moves, presses, wheel, leave)
 * and then calling update(), which is the only point where the mouse reads them. The tests cover
 * how stage pixels become global-screen, camera-screen and world coordinates. They also cover
 * button state steps, the swipe made on release, overlay capture and focus handling. Record and
 * playback, and the loading of the cursor image, are covered too. Each test starts a headless game
 * in SetUp, so the KsG globals the helpers dereference are live.
 */
#include <gtest/gtest.h>

#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/KsCamera.h"
#include "engine/core/scaleModes/BaseScaleMode.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/replay/MouseRecord.h"
#include "engine/input/mouse/GraphicCursor.h"
#include "engine/input/KsSwipe.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/mouse/KsMouseButton.h"
#include "engine/input/mouse/KsMouseButtonID.h"
#include "platform/backend/Cursor.h"
#include "engine/math/KsPoint.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/list/Bitmap.h"
#include "platform/display/list/Sprite.h"
#include "platform/runtime/ClassInfo.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::KsG;

// The game's mouse, fed through the headless backend's pointer events.
class KsMouseTest : public testsupport::HeadlessGameTest {
protected:
    // start() must run before mouse() is used, because mouse() dereferences KsG::mouse, which the
    // started game provides.
    void SetUp() override { start(); }
    kestrel::KsMouse& mouse() { return *KsG::mouse; }
    platform::HeadlessBackend& backend() { return headless().backend(); }
};

// With the default scale 1, zoom 1 and no scroll, the stage position passes unchanged into all
// three coordinate pairs, but only once update() has run.
TEST_F(KsMouseTest, PositionFollowsThePointer) {
    backend().mouseMove(100, 50);
    mouse().update();
    EXPECT_EQ(mouse().screenX, 100);
    EXPECT_EQ(mouse().screenY, 50);
    EXPECT_EQ(mouse().x, 100);
    EXPECT_EQ(mouse().y, 50);
}

// The mouse divides by the scale mode and floors to get the global pixel, divides that by the zoom
// for the screen pixel, and adds the scroll for the world pixel. For example, scale 1.5, mouse
// (100, 31), zoom 4 and scroll (0.5, 0.25) give global (66, 20), screen (16.5, 5) stored as (16,
// 5), and world (17, 5.25) stored as (17, 5).
TEST_F(KsMouseTest, WorldPositionsFollowTheScaleModeAndTheCamera) {
    struct Case {
        double scale;
        double mouseX, mouseY;  // stage pixels; the game object stands at (0, 0)
        double zoom, scrollX, scrollY;
        int globalX, globalY, screenX, screenY, x, y;
    };
    const Case cases[] = {
        {2, 101, 41, 1, 0, 0, 50, 20, 50, 20, 50, 20},
        {2, -1, 0, 1, 0, 0, -1, 0, -1, 0, -1, 0},  // floored, not truncated to 0
        {1, 100, 40, 2, 0, 0, 100, 40, 50, 20, 50, 20},
        {2, 200, 80, 2, 10, -5, 100, 40, 50, 20, 60, 15},
        {1.5, 100, 31, 4, 0.5, 0.25, 66, 20, 16, 5, 17, 5},
    };
    // Scale, zoom and scroll persist between cases, so every case sets all three before it moves
    // the pointer.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << c.scale << " zoom " << c.zoom << " at " << c.mouseX);
        KsG::scaleMode->scale->set(c.scale, c.scale);
        KsG::camera->zoom = c.zoom;
        KsG::camera->scroll->set(c.scrollX, c.scrollY);
        backend().mouseMove(c.mouseX, c.mouseY);
        mouse().update();
        EXPECT_EQ(mouse()._globalScreenX, c.globalX);
        EXPECT_EQ(mouse()._globalScreenY, c.globalY);
        EXPECT_EQ(mouse().screenX, c.screenX);
        EXPECT_EQ(mouse().screenY, c.screenY);
        EXPECT_EQ(mouse().x, c.x);
        EXPECT_EQ(mouse().y, c.y);
    }
}

// Both events arrive before one update, so that update sees only the release. The swipe has start
// time -1 because no update ever recorded a press time.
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

// Backend button 2 is the right button. The next update turns just-pressed into pressed, and the
// left button is untouched.
TEST_F(KsMouseTest, AHeldButtonIsJustPressedOnceThenPressed) {
    backend().mouseDown(2);
    mouse().update();
    EXPECT_TRUE(mouse().get_justPressedRight());
    mouse().update();
    EXPECT_FALSE(mouse().get_justPressedRight());
    EXPECT_TRUE(mouse().get_pressedRight());
    EXPECT_FALSE(mouse().get_pressed());
}

// The wheel keeps only the last queued delta (-1, not the sum 2) and drops back to 0 on the next
// update that has no wheel event.
TEST_F(KsMouseTest, TheWheelKeepsTheLastDeltaForOneUpdate) {
    backend().mouseWheel(3);
    backend().mouseWheel(-1);
    mouse().update();
    EXPECT_EQ(mouse().wheel, -1);
    mouse().update();
    EXPECT_EQ(mouse().wheel, 0);
}

// Two updates move both buttons from just-pressed to pressed before the leave, so the checks tell
// a release apart from a fresh press.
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

// The overlay flags are put back at the end so they do not affect other code that reads the shared
// debugger.
TEST_F(KsMouseTest, TheVisibleOverlayUnderThePointerTakesTheClicks) {
    KsG::debugger->set_visible(true);
    headless().game().debugger->hasMouse = true;
    backend().mouseDown(0);
    mouse().update();
    EXPECT_FALSE(mouse().get_pressed());
    headless().game().debugger->hasMouse = false;
    KsG::debugger->set_visible(false);
}

// The press is queued but no update runs, so after onFocus the left button must still read as not
// pressed.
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

// Ticks are milliseconds: the press is timed at 400 and the release at 900, giving 0.5 s. The
// press point (30, 40) comes from the update that saw the press, so the release at (33, 44) is 5
// away (3-4-5).
TEST_F(KsMouseTest, PressPositionAndTimeAreTakenInTheUpdateThatSeesThePress) {
    KsG::swipes.clear();
    headless().game().ticks = 400;
    backend().mouseMove(30, 40);
    backend().mouseDown(0);
    mouse().update();
    backend().mouseMove(33, 44);
    backend().mouseUp(0);
    headless().game().ticks = 900;
    mouse().update();
    ASSERT_EQ(KsG::swipes.size(), 1u);
    EXPECT_DOUBLE_EQ(KsG::swipes[0]->get_distance(), 5);
    EXPECT_DOUBLE_EQ(KsG::swipes[0]->get_duration(), 0.5);
    EXPECT_EQ(
        kestrel::KsMouseButton::getFromID(kestrel::KsMouseButtonID::LEFT)->justPressedPosition,
        KsG::swipes[0]->startPosition)
        << "the swipe shares the button's press point";
    // No button is found under ID 0.
    EXPECT_FALSE(kestrel::KsMouseButton::getFromID(0));
}

// record() returns nothing when the position, wheel and left button are unchanged since the last
// record it returned. The first call primes that last record.
TEST_F(KsMouseTest, RecordSkipsIdleFramesAndPlaybackRestoresTheRecordedMouse) {
    mouse().record();  // whatever the start position, it is now the last recorded one
    EXPECT_FALSE(mouse().record()) << "no movement, wheel or left press";
    backend().mouseMove(12, 34);
    backend().mouseDown(0);
    mouse().update();
    platform::Ref<kestrel::MouseRecord> record = mouse().record();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->x, 12);
    EXPECT_EQ(record->y, 34);
    EXPECT_EQ(record->button, kestrel::KsInputState::JUST_PRESSED);
    EXPECT_TRUE(mouse().record()) << "a held left button is recorded every frame";

    // A playback record gives x, y, the left button state and the wheel. It applies them at once,
    // with no update. Here state 2 is expected to read as just pressed.
    mouse().reset();
    mouse().playback(platform::make<kestrel::MouseRecord>(70, 80, 2, -3));
    EXPECT_TRUE(mouse().get_justPressed());
    EXPECT_EQ(mouse().wheel, -3);
    EXPECT_EQ(mouse().x, 70);
    EXPECT_EQ(mouse().screenY, 80);

    // State 9 is ignored, so the button keeps the just-pressed state from the record before, while
    // the position is still applied.
    mouse().playback(platform::make<kestrel::MouseRecord>(1, 2, 9, 0));
    EXPECT_TRUE(mouse().get_justPressed()) << "a value that is no input state is not applied";
    EXPECT_EQ(mouse().x, 1);
}

TEST_F(KsMouseTest, RecordKeepsEachReleaseOfTheLeftButtonOnce) {
    backend().mouseMove(12, 34);
    backend().mouseDown(0);
    mouse().update();
    ASSERT_TRUE(mouse().record());
    backend().mouseUp(0);
    mouse().update();
    // Without movement: playback releases the button before every frame, so only a recorded
    // release is ever seen as just released.
    platform::Ref<kestrel::MouseRecord> release = mouse().record();
    ASSERT_TRUE(release);
    EXPECT_EQ(release->button, kestrel::KsInputState::JUST_RELEASED);
    EXPECT_FALSE(mouse().record()) << "the same release again";
    // This update turns just-released into released, which is an idle state and is not recorded.
    mouse().update();
    EXPECT_FALSE(mouse().record()) << "released";

    // A click within one update shows only its release, which is recorded as well.
    backend().mouseDown(0);
    backend().mouseUp(0);
    mouse().update();
    release = mouse().record();
    ASSERT_TRUE(release);
    EXPECT_EQ(release->button, kestrel::KsInputState::JUST_RELEASED);
}

// The bitmap's own width is used, a class is instantiated, and the empty and integer values fall
// back to the built-in cursor. The scale (2) and y (4) arguments reach the sprite. A single child
// after every load shows that each load removes the image before it.
TEST_F(KsMouseTest, LoadTakesABitmapAClassOrNothingAndReplacesTheFormerImage) {
    const int builtIn = kestrel::GraphicCursor::WIDTH;
    struct Case {
        platform::Dynamic graphic;
        int width;
    };
    const Case cases[] = {
        {platform::Dynamic(platform::make<platform::BitmapData>(4, 4)), 4},
        {platform::Dynamic(platform::ClassInfo::of<kestrel::GraphicCursor>()), builtIn},
        {platform::Dynamic(platform::make<platform::BitmapData>(5, 5)), 5},
        {platform::Dynamic(), builtIn},
        {platform::Dynamic(7), builtIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graphic.toString());
        mouse().load(c.graphic, 2, 3, 4);
        EXPECT_EQ(mouse()._cursor->get_bitmapData()->get_width(), c.width);
        EXPECT_EQ(mouse()._cursor->get_scaleX(), 2);
        EXPECT_EQ(mouse()._cursor->get_y(), 4);
        EXPECT_EQ(mouse().cursorContainer->get_numChildren(), 1);
    }
}

// Unload puts the built-in cursor back only while the mouse is visible. While hidden it leaves no
// cursor, and showing the mouse again loads one.
TEST_F(KsMouseTest, UnloadPutsTheBuiltInCursorBackOnlyWhileTheCursorShows) {
    mouse().set_visible(true);
    mouse().load(platform::Dynamic(platform::make<platform::BitmapData>(4, 4)));
    mouse().unload();
    ASSERT_TRUE(mouse()._cursor);
    EXPECT_EQ(mouse()._cursor->get_bitmapData()->get_width(), kestrel::GraphicCursor::WIDTH);
    EXPECT_EQ(mouse().cursorContainer->get_numChildren(), 1);

    mouse().set_visible(false);
    mouse().unload();
    EXPECT_FALSE(mouse()._cursor);
    EXPECT_EQ(mouse().cursorContainer->get_numChildren(), 0);
    mouse().set_visible(true);
    EXPECT_TRUE(mouse()._cursor) << "showing the mouse again loads the built-in cursor";
}

// Runs without the game fixture, so the engine is booted by hand before a bitmap is built. The top
// byte of a 32-bit ARGB pixel is its alpha: the top-left pixel is opaque and the top-right one is
// transparent.
TEST(GraphicCursorTest, IsAnArrowWithItsTipOnTheTopLeftPixel) {
    testsupport::bootEngineForTests();
    auto cursor = platform::make<kestrel::GraphicCursor>();
    EXPECT_EQ(cursor->get_width(), 24);
    EXPECT_EQ(cursor->get_height(), 32);
    EXPECT_EQ(static_cast<unsigned>(cursor->getPixel32(0, 0)) >> 24, 0xFFu);
    EXPECT_EQ(static_cast<unsigned>(cursor->getPixel32(23, 0)) >> 24, 0u);
}

}  // namespace
