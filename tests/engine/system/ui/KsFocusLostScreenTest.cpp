/*
 * Checks the screen shown when the game loses focus, in headless games started with several stage
 * sizes. Its graphics hold exactly two fills: a half-transparent black shade over the whole stage
 * and a white play triangle centred on it. The screen is moved back by the scale mode's offset so
 * it covers the stage from its corner, holds one faint logo child, and is visible only while focus
 * is lost with auto pause on.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/scaleModes/BaseScaleMode.h"
#include "engine/math/KsPoint.h"
#include "engine/system/ui/KsFocusLostScreen.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/GraphicsCommand.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::KsG;
using platform::GraphicsCommand;

class KsFocusLostScreenTest : public testsupport::HeadlessGameTest {
protected:
    kestrel::KsFocusLostScreen& screen() { return *headless().game()._focusLostScreen; }
    const std::vector<GraphicsCommand>& commands() { return screen().get_graphics()->commands(); }
};

TEST_F(KsFocusLostScreenTest, DarkensTheStageAndCentresThePlayTriangle) {
    struct Case {
        int width, height;
        double left, top, tipX, tipY, bottom;
    };
    // For 1366 x 768: top 768/3 = 256, bottom 512, tip height 768/2 = 384, with the tip and the
    // left edge each 128 from the centre 683. The odd 681 x 513 stage expects the same corners as
    // 680 x 512.
    const Case cases[] = {
        {1366, 768, 555, 256, 811, 384, 512},
        {681, 513, 255, 171, 425, 256, 341},  // halves and thirds keep whole numbers
        {680, 512, 255, 171, 425, 256, 341},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        testsupport::HeadlessGame::Options options;
        options.stageWidth = c.width;
        options.stageHeight = c.height;
        start(nullptr, options);
        ASSERT_EQ(commands().size(), 2u);

        const GraphicsCommand& shade = commands()[0];
        // The top byte is the alpha, 0x80; the colour part is black.
        EXPECT_EQ(shade.fill.argb >> 24, 0x80u);
        EXPECT_EQ(shade.fill.argb & 0xFFFFFFu, 0u);
        ASSERT_FALSE(shade.contours.empty());
        // The shade must reach the stage's right and bottom edges, found as the largest x and y in
        // its first contour.
        double right = 0, lowest = 0;
        for (const auto& point : shade.contours[0].points) {
            right = std::max(right, point.x);
            lowest = std::max(lowest, point.y);
        }
        EXPECT_EQ(right, c.width);
        EXPECT_EQ(lowest, c.height);

        const GraphicsCommand& triangle = commands()[1];
        EXPECT_EQ(triangle.fill.argb & 0xFFFFFFu, 0xFFFFFFu);
        ASSERT_FALSE(triangle.contours.empty());
        const auto& points = triangle.contours[0].points;
        ASSERT_GE(points.size(), 3u);
        // Corner order is top-left, tip, bottom-left.
        EXPECT_EQ(points[0].x, c.left);
        EXPECT_EQ(points[0].y, c.top);
        EXPECT_EQ(points[1].x, c.tipX);
        EXPECT_EQ(points[1].y, c.tipY);
        EXPECT_EQ(points[2].x, c.left);
        EXPECT_EQ(points[2].y, c.bottom);
    }
}

TEST_F(KsFocusLostScreenTest, CoversTheStageFromItsCornerWithTheFaintLogo) {
    testsupport::HeadlessGame::Options options;
    options.stageWidth = 1000;
    options.stageHeight = 512;
    start(nullptr, options);
    EXPECT_GT(KsG::scaleMode->offset->x, 0) << "the game stands off the stage's corner";
    // The screen's position is the negated scale-mode offset, which cancels the game's shift.
    EXPECT_EQ(screen().get_x(), -KsG::scaleMode->offset->x);
    EXPECT_EQ(screen().get_y(), -KsG::scaleMode->offset->y);
    ASSERT_EQ(screen().get_numChildren(), 1);
    auto logo = screen().getChildAt(0);
    // The logo child is drawn at 0.35 alpha, 20 wide and 5 from the left.
    EXPECT_DOUBLE_EQ(logo->get_alpha(), 0.35);
    EXPECT_DOUBLE_EQ(logo->get_width(), 20);
    EXPECT_DOUBLE_EQ(logo->get_x(), 5);
    // Hidden until focus is lost.
    EXPECT_FALSE(screen().get_visible());
}

TEST_F(KsFocusLostScreenTest, ShowsOnlyWhileFocusIsLostWithAutoPause) {
    for (bool autoPause : {true, false}) {
        SCOPED_TRACE(autoPause);
        testsupport::HeadlessGame& h = start();
        KsG::autoPause = autoPause;
        h.frames(1);  // the window's first focus-in, which the game ignores
        h.focus(false);
        // Losing focus shows the screen only with auto pause on; regaining focus hides it in both
        // cases.
        EXPECT_EQ(screen().get_visible(), autoPause);
        h.focus(true);
        EXPECT_FALSE(screen().get_visible());
    }
    // Restores the global default, which the last pass of the loop left false.
    KsG::autoPause = true;
}

TEST_F(KsFocusLostScreenTest, ResizingRedrawsForTheNewStage) {
    testsupport::HeadlessGame& h = start();
    h.backend().resizeWindow(1366, 768);
    h.frames(1);
    const auto& points = commands()[1].contours[0].points;
    // After resizing to 1366 x 768 the tip matches the first case above: 811, 384.
    EXPECT_EQ(points[1].x, 811);
    EXPECT_EQ(points[1].y, 384);
}

}  // namespace
