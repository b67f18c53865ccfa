#include <gtest/gtest.h>

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/scaleModes/RatioScaleMode.h"
#include "engine/math/KsPoint.h"
#include "support/EngineWorld.h"

namespace {

using kestrel::BaseScaleMode;
using kestrel::KsCamera;
using kestrel::KsG;
using kestrel::RatioScaleMode;

struct MeasureCase {
    int windowWidth;
    int windowHeight;
    double zoom;
    bool fillScreen;
    double gameWidth;
    double gameHeight;
    double scaleX;
    double scaleY;
    int offsetX;
    int offsetY;
};

// A 680 x 512 game measured without a game object or a camera: the zoom comes from
// KsCamera::defaultZoom.
class ScaleModeBaseTest : public testsupport::EmptyHubTest {
protected:
    void SetUp() override {
        EmptyHubTest::SetUp();
        BaseScaleMode::gWidth = 680;
        BaseScaleMode::gHeight = 512;
        // A game sets the default zoom when it starts; without one it is still 0.
        KsCamera::defaultZoom = 1.0;
    }
    void TearDown() override {
        KsCamera::defaultZoom = 1.0;
        EmptyHubTest::TearDown();
    }
};

class ScaleModeTest : public ScaleModeBaseTest,
                      public ::testing::WithParamInterface<MeasureCase> {};

TEST_P(ScaleModeTest, SizeScaleAndOffsetFollowTheWindow) {
    const MeasureCase& c = GetParam();
    KsCamera::defaultZoom = c.zoom;
    auto mode = platform::make<RatioScaleMode>(c.fillScreen);
    KsG::width = 1;  // whatever it was, the measure restores the logical size
    mode->onMeasure(c.windowWidth, c.windowHeight);

    EXPECT_EQ(KsG::width, 680);
    EXPECT_EQ(KsG::height, 512);
    EXPECT_EQ(mode->deviceSize->x, c.windowWidth);
    EXPECT_EQ(mode->deviceSize->y, c.windowHeight);
    EXPECT_EQ(mode->gameSize->x, c.gameWidth);
    EXPECT_EQ(mode->gameSize->y, c.gameHeight);
    EXPECT_NEAR(mode->scale->x, c.scaleX, 1e-5);
    EXPECT_NEAR(mode->scale->y, c.scaleY, 1e-5);
    EXPECT_EQ(mode->offset->x, c.offsetX);
    EXPECT_EQ(mode->offset->y, c.offsetY);
    EXPECT_EQ(BaseScaleMode::zoom()->x, c.zoom);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ScaleModeTest,
    ::testing::Values(
        // The game's own size and ratio: the game fills the window exactly.
        MeasureCase{680, 512, 1.0, false, 680, 512, 1, 1, 0, 0},
        MeasureCase{1360, 1024, 2.0, false, 1360, 1024, 1, 1, 0, 0},
        MeasureCase{1024, 768, 1.5, false, 1020, 768, 1, 1, 2, 0},
        MeasureCase{1920, 1080, 2.109375, false, 1434, 1080, 0.99974, 1, 243, 0},
        // Three spare pixels: the larger half goes to the left.
        MeasureCase{683, 512, 1.0, false, 680, 512, 1, 1, 2, 0},
        // A window narrower than the game's ratio: fit to the width, bands above and below.
        MeasureCase{680, 600, 1.0, false, 680, 512, 1, 1, 0, 44},
        // Filling the screen covers the window and cuts the rest.
        MeasureCase{1920, 1080, 2.109375, true, 1920, 1445, 1.338562, 1.337963, 0, -182},
        MeasureCase{680, 600, 1.0, true, 796, 600, 1.17059, 1.17188, -58, 0}));

TEST_F(ScaleModeBaseTest, BaseModeStretchesTheGameOverTheWindow) {
    auto mode = platform::make<BaseScaleMode>();
    mode->onMeasure(1000, 500);
    EXPECT_EQ(mode->gameSize->x, 1000);
    EXPECT_EQ(mode->gameSize->y, 500);
    EXPECT_NEAR(mode->scale->x, 1000.0 / 680, 1e-9);
    EXPECT_NEAR(mode->scale->y, 500.0 / 512, 1e-9);
    EXPECT_EQ(mode->offset->x, 0);
    EXPECT_EQ(mode->offset->y, 0);
}

TEST_F(ScaleModeBaseTest, EmptyWindowThenNormalWindowMeasuresNormally) {
    auto mode = platform::make<RatioScaleMode>();
    mode->onMeasure(0, 0);
    mode->onMeasure(1024, 0);
    mode->onMeasure(0, 768);
    mode->onMeasure(1024, 768);
    EXPECT_EQ(mode->gameSize->x, 1020);
    EXPECT_EQ(mode->gameSize->y, 768);
    EXPECT_EQ(mode->offset->x, 2);
}

}  // namespace
