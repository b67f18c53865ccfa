/*
 * Drives the debugger's playback controls through the VCR front end and the overlay's buttons in a
 * headless game. The playback toggle's icon shows GraphicPause while the game runs and
 * GraphicArrowRight while it is paused. Pausing and resuming also show and hide the system cursor,
 * but only when the mouse is not using that cursor itself. A step request pauses a running game
 * and then lets exactly one frame draw.
 */
#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/core/frontEnds/VCRFrontEnd.h"
#include "engine/debug/GraphicArrowRight.h"
#include "engine/debug/GraphicPause.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/VCR.h"
#include "engine/debug/ui/KsSystemButton.h"
#include "engine/input/mouse/KsMouse.h"
#include "platform/backend/Cursor.h"
#include "platform/display/list/Bitmap.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/MouseEvent.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::KsG;

class VCRTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override {
        start();
        // With the mouse drawing its own cursor, the VCR is expected to show the system cursor on
        // pause and hide it again on resume.
        KsG::mouse->useSystemCursor = false;
    }
    kestrel::VCR& vcr() { return *headless().game().debugger->vcr; }
    kestrel::KsSystemButton& toggle() { return *vcr().playbackToggleBtn; }
    // The button shows an icon of the given class.
    template <typename Icon>
    bool shows() {
        // The icon is identified by the dynamic type of its bitmap data; a button without an icon
        // counts as showing none.
        return toggle()._icon && dynamic_cast<Icon*>(toggle()._icon->get_bitmapData().get());
    }
    // A press followed by a release, with no event object, is enough to trigger the button.
    void click(kestrel::KsSystemButton& button) {
        button.onMouseDown(nullptr);
        button.onMouseUp(nullptr);
    }
};

TEST_F(VCRTest, PauseAndResumeSwitchTheButtonAndTheSystemCursor) {
    ASSERT_TRUE(shows<kestrel::GraphicPause>());
    KsG::vcr->pause();
    EXPECT_TRUE(KsG::vcr->paused);
    EXPECT_TRUE(platform::Cursor::isVisible());
    EXPECT_TRUE(shows<kestrel::GraphicArrowRight>());

    // A second pause changes nothing; clicking the button resumes.
    KsG::vcr->pause();
    EXPECT_TRUE(KsG::vcr->paused);
    click(toggle());
    EXPECT_FALSE(KsG::vcr->paused);
    EXPECT_FALSE(platform::Cursor::isVisible());
    EXPECT_TRUE(shows<kestrel::GraphicPause>());
    KsG::vcr->resume();
    EXPECT_FALSE(KsG::vcr->paused);
}

// Here the system cursor is the mouse's own, so pause and resume must leave whatever visibility
// was set by hand.
TEST_F(VCRTest, TheSystemCursorIsLeftAloneWhenTheMouseUsesIt) {
    KsG::mouse->useSystemCursor = true;
    platform::Cursor::hide();
    KsG::vcr->pause();
    EXPECT_FALSE(platform::Cursor::isVisible());
    platform::Cursor::show();
    KsG::vcr->resume();
    EXPECT_TRUE(platform::Cursor::isVisible());
}

TEST_F(VCRTest, StepPausesARunningGameAndLetsOneFrameThrough) {
    int draws = 0;
    KsG::signals->postDraw->add([&draws] { ++draws; });
    // One frame after 17 ms draws once; this confirms that the game is running before the step.
    headless().frameAfter(17);
    EXPECT_EQ(draws, 1);
    click(*vcr().stepBtn);
    EXPECT_TRUE(KsG::vcr->paused);
    EXPECT_TRUE(KsG::vcr->stepRequested);
    EXPECT_TRUE(shows<kestrel::GraphicArrowRight>());

    // The requested step lets one frame through and then clears the request.
    headless().frameAfter(17);
    EXPECT_FALSE(KsG::vcr->stepRequested);
    EXPECT_EQ(draws, 2);
    headless().frameAfter(17);
    // Still paused, so a further frame draws nothing.
    EXPECT_EQ(draws, 2) << "paused: no frame without a step";
}

}  // namespace
