/*
 * Checks KsSpriteUtil's shape drawing, alpha masks, screen placement, fades and flicker on sprites
 * and objects from the EffectsWorld fixture, and then calls utility methods by class name through
 * reflection. The shape tests probe chosen pixels with loose channel thresholds, so edge blending
 * does not decide the result. The expected numbers in the placement tables assume a 680 by 512
 * game area. The Effects fixture installs fresh tween and timer managers and sets up the flicker
 * class, so each test drives time by hand through `update`.
 */
#include <functional>
#include <vector>

#include "EffectsWorld.h"
#include "engine/core/KsObject.h"
#include "engine/display/KsFlicker.h"
#include "engine/graphics/util/DrawStyle.h"
#include "engine/graphics/util/KsSpriteUtil.h"
#include "engine/graphics/util/LineStyle.h"
#include "engine/math/KsPoint.h"
#include "platform/geom/Matrix.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Reflect.h"
#include "engine/services/util/KsTimer.h"
#include "engine/services/util/KsTimerManager.h"
#include "engine/services/KsTween.h"
#include "engine/services/KsTweenManager.h"

namespace effectstest {
namespace {

using kestrel::KsObject;
using kestrel::KsSprite;
using kestrel::KsSpriteUtil;
using kestrel::LineStyle;
using platform::Ref;

constexpr int WHITE = static_cast<int>(0xFFFFFFFF);
constexpr int BLACK = static_cast<int>(0xFF000000);

// The thresholds accept blended pixels near a shape's edge. Green is not checked.
bool isWhite(std::uint32_t argb) {
    return alphaOf(argb) > 0xC0 && redOf(argb) > 0xC0 && blueOf(argb) > 0xC0;
}
bool isBlack(std::uint32_t argb) {
    return alphaOf(argb) > 0xC0 && redOf(argb) < 0x40 && blueOf(argb) < 0x40;
}
// Nearly transparent counts as untouched.
bool isClear(std::uint32_t argb) { return alphaOf(argb) < 0x20; }

// ---------------------------------------------------------------- shapes

struct ShapeProbe {
    const char* name;
    // Draws the shape under test onto a 40 by 40 canvas.
    std::function<void(const Ref<KsSprite>&)> draw;
    // Each listed point must come out white after drawing.
    std::vector<std::pair<int, int>> inside;   // white pixels
    std::vector<std::pair<int, int>> outside;  // untouched pixels
};

class Shapes : public EffectsWorld, public ::testing::WithParamInterface<ShapeProbe> {};

// Beyond the pixel probes, every drawing call must leave the sprite flagged dirty.
TEST_P(Shapes, CoverTheirPixelsOnly) {
    const Ref<KsSprite> sprite = canvas(40, 40);
    GetParam().draw(sprite);
    for (const auto& [x, y] : GetParam().inside)
        EXPECT_TRUE(isWhite(pixel(*sprite, x, y))) << x << "," << y;
    for (const auto& [x, y] : GetParam().outside)
        EXPECT_TRUE(isClear(pixel(*sprite, x, y))) << x << "," << y;
    EXPECT_TRUE(sprite->dirty);
}

// Probes sit just inside or outside each outline. The rect covers x 5 to 14 and y 5 to 24, so (4,
// 10) and (15, 10) stay clear. The circle's (12, 12) lies about 11.3 from (20, 20). A line at y
// 20.5 is centred on row 20. The curve's control point at y -9.5 puts its midpoint at 0.25*30.5 +
// 0.5*(-9.5) + 0.25*30.5 = 10.5, hence the probe at (20, 10).
INSTANTIATE_TEST_SUITE_P(
    Cases, Shapes,
    ::testing::Values(
        ShapeProbe{"Rect",
                   [](auto s) { KsSpriteUtil::drawRect(s, 5, 5, 10, 20); },
                   {{5, 5}, {14, 24}, {10, 15}},
                   {{4, 10}, {15, 10}, {10, 4}, {10, 25}}},
        ShapeProbe{"RoundRect",
                   [](auto s) { KsSpriteUtil::drawRoundRect(s, 0, 0, 40, 20, 20, 20); },
                   {{20, 10}, {10, 1}, {1, 10}},
                   {{0, 0}, {39, 0}, {0, 19}, {20, 25}}},
        ShapeProbe{"Circle",
                   [](auto s) { KsSpriteUtil::drawCircle(s, 20, 20, 10); },
                   {{20, 20}, {11, 20}, {20, 28}},
                   {{12, 12}, {31, 20}, {20, 31}}},
        ShapeProbe{"Ellipse",
                   [](auto s) { KsSpriteUtil::drawEllipse(s, 0, 10, 40, 20); },
                   {{20, 20}, {2, 20}, {37, 20}},
                   {{2, 12}, {20, 8}, {20, 31}}},
        ShapeProbe{"Triangle",
                   [](auto s) { KsSpriteUtil::drawTriangle(s, 10, 10, 20); },
                   {{20, 12}, {11, 29}, {28, 29}},
                   {{12, 12}, {28, 12}, {20, 31}}},
        ShapeProbe{"Polygon",
                   [](auto s) {
                       // The three points form a right triangle along the top and left edges. (25,
                       // 25) lies beyond its hypotenuse x+y=30.
                       KsSpriteUtil::drawPolygon(
                           s, {kestrel::KsPoint::get(0, 0), kestrel::KsPoint::get(30, 0),
                               kestrel::KsPoint::get(0, 30)});
                   },
                   {{2, 2}, {20, 3}, {3, 20}},
                   {{25, 25}, {35, 2}, {2, 35}}},
        ShapeProbe{"Line",
                   [](auto s) { KsSpriteUtil::drawLine(s, 2, 20.5, 38, 20.5); },
                   {{3, 20}, {37, 20}},
                   {{20, 18}, {20, 22}, {0, 20}}},
        ShapeProbe{"Curve",
                   [](auto s) { KsSpriteUtil::drawCurve(s, 0, 30.5, 20, -9.5, 40, 30.5); },
                   {{20, 10}},
                   {{20, 20}, {20, 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectsWorld, LineStyleDefaultsAreWrittenIntoTheCallersRecord) {
    const Ref<KsSprite> sprite = canvas(40, 40);
    const Ref<LineStyle> style = platform::make<LineStyle>();
    style->thickness = 3;
    // The style given leaves colour, hinting and miter limit unset. The call writes its defaults
    // into that same record: white, no hinting and a miter limit of 3.
    KsSpriteUtil::drawLine(sprite, 0, 20, 40, 20, style);
    EXPECT_EQ(style->color, WHITE);
    EXPECT_EQ(style->pixelHinting, false);
    EXPECT_EQ(style->miterLimit, 3);
    int rows = 0;
    // Counts white rows through column 20. A thickness of 3 may rasterise to between 2 and 4 rows.
    for (int y = 15; y < 25; ++y) rows += isWhite(pixel(*sprite, 20, y));
    EXPECT_GE(rows, 2);
    EXPECT_LE(rows, 4);
}

TEST_F(EffectsWorld, OutlineWithoutColourIsBlackAndLeavesTheRecordWithoutOne) {
    const Ref<KsSprite> sprite = canvas(40, 40);
    const Ref<LineStyle> style = platform::make<LineStyle>();
    style->thickness = 2;
    // Fill 0 means no fill, so only the outline is drawn.
    KsSpriteUtil::drawRect(sprite, 10, 10, 20, 20, 0, style);
    // Unlike the line defaults above, an outline with no colour is drawn black, but no colour is
    // written back into the record.
    EXPECT_FALSE(style->color.has_value());
    EXPECT_TRUE(isBlack(pixel(*sprite, 10, 20)));
    EXPECT_TRUE(isBlack(pixel(*sprite, 20, 10)));
    EXPECT_TRUE(isClear(pixel(*sprite, 20, 20))) << "no fill";
}

TEST_F(EffectsWorld, FillOfZeroWithoutOutlineDrawsNothingButMarksDirty) {
    const Ref<KsSprite> sprite = canvas(20, 20);
    // Cleared first, so the check below shows that the call itself sets the flag.
    sprite->dirty = false;
    KsSpriteUtil::drawRect(sprite, 0, 0, 20, 20, 0);
    EXPECT_EQ(covered(*sprite->graphic->bitmap), 0);
    EXPECT_TRUE(sprite->dirty);
}

TEST_F(EffectsWorld, CircleDefaultsToTheFramesCentre) {
    const Ref<KsSprite> sprite = canvas(32, 16);
    sprite->set_x(100);
    // The x of 100 has no effect, because the default centre is the middle of the 32 by 16 frame,
    // at (16, 8), in the sprite's own pixels.
    KsSpriteUtil::drawCircle(sprite);
    EXPECT_TRUE(isWhite(pixel(*sprite, 16, 8)));
    EXPECT_TRUE(isWhite(pixel(*sprite, 9, 8)));
    EXPECT_TRUE(isWhite(pixel(*sprite, 22, 8)));
    EXPECT_TRUE(isClear(pixel(*sprite, 6, 8)));
    EXPECT_TRUE(isClear(pixel(*sprite, 26, 8)));
    EXPECT_TRUE(isClear(pixel(*sprite, 9, 1)));
}

TEST_F(EffectsWorld, DrawStyleGetsSmoothingAndItsTransformIsUsed) {
    const Ref<KsSprite> sprite = canvas(40, 40);
    const Ref<kestrel::DrawStyle> style = platform::make<kestrel::DrawStyle>();
    style->matrix = platform::make<platform::Matrix>();
    style->matrix->translate(20, 0);
    // The style's translation of 20 moves the 10 by 10 rect from columns 0 to 9 to columns 20 to
    // 29. The call writes smoothing false back into the style.
    KsSpriteUtil::drawRect(sprite, 0, 0, 10, 10, WHITE, nullptr, style);
    EXPECT_EQ(style->smoothing, false);
    EXPECT_TRUE(isClear(pixel(*sprite, 5, 5)));
    EXPECT_TRUE(isWhite(pixel(*sprite, 25, 5)));
}

TEST_F(EffectsWorld, EmptyPolygonDrawsNothing) {
    const Ref<KsSprite> sprite = canvas(10, 10);
    // An empty point list returns the sprite unchanged.
    EXPECT_EQ(KsSpriteUtil::drawPolygon(sprite, {}), sprite);
    EXPECT_EQ(covered(*sprite->graphic->bitmap), 0);
}

TEST_F(EffectsWorld, FillReplacesEveryPixel) {
    const Ref<KsSprite> sprite = canvas(10, 10);
    // The circle is drawn first, so the fill is seen to overwrite drawn pixels as well as clear
    // ones.
    KsSpriteUtil::drawCircle(sprite);
    KsSpriteUtil::fill(sprite, static_cast<int>(0xFF00FF00));
    EXPECT_EQ(pixel(*sprite, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(pixel(*sprite, 5, 5), 0xFF00FF00u);
    // Filling with 0 clears every pixel to transparent.
    KsSpriteUtil::fill(sprite, 0);
    EXPECT_EQ(covered(*sprite->graphic->bitmap), 0);
    EXPECT_EQ(pixel(*sprite, 5, 5), 0u);
}

// ---------------------------------------------------------------- masks

TEST_F(EffectsWorld, AlphaMaskTakesTheMasksAlphaAndLeavesTheSourceAlone) {
    // Red source, clear mask except (1, 2) at alpha 0x80. The output takes its alpha from the
    // mask, so only (1, 2) shows, and the source bitmap is left unchanged.
    const auto source =
        platform::make<platform::BitmapData>(4, 4, true, static_cast<int>(0xFFFF0000));
    const auto mask = platform::make<platform::BitmapData>(4, 4, true, 0);
    mask->setPixel32(1, 2, static_cast<int>(0x80FFFFFF));
    const Ref<KsSprite> output = platform::create<KsSprite>();
    EXPECT_EQ(KsSpriteUtil::alphaMask(output, platform::Dynamic(source), platform::Dynamic(mask)),
              output);
    EXPECT_EQ(testsupport::pixelAt(*source, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(alphaOf(pixel(*output, 1, 2)), 0x80);
    EXPECT_EQ(alphaOf(pixel(*output, 0, 0)), 0);
}

TEST_F(EffectsWorld, AlphaMaskRefusesOtherKinds) {
    const Ref<KsSprite> output = platform::create<KsSprite>();
    const auto bitmap = platform::make<platform::BitmapData>(2, 2, true, -1);
    // A source or mask that is not a bitmap, such as an int or a bool, gives null and gives the
    // output no graphic.
    EXPECT_EQ(KsSpriteUtil::alphaMask(output, platform::Dynamic(3), platform::Dynamic(bitmap)),
              nullptr);
    EXPECT_EQ(KsSpriteUtil::alphaMask(output, platform::Dynamic(bitmap), platform::Dynamic(true)),
              nullptr);
    EXPECT_EQ(output->graphic, nullptr);
}

TEST_F(EffectsWorld, AlphaMaskOfSpritesCutsTheSpritesPixels) {
    const Ref<KsSprite> sprite = canvas(4, 4, static_cast<int>(0xFF0000FF));
    const Ref<KsSprite> mask = canvas(4, 4, 0);
    mask->graphic->bitmap->setPixel32(3, 3, -1);
    const Ref<KsSprite> output = platform::create<KsSprite>();
    // Only mask pixel (3, 3) is opaque, so the output keeps the blue there and is clear everywhere
    // else. The masked sprite's own pixels stay as they were.
    KsSpriteUtil::alphaMaskKsSprite(sprite, mask, output);
    EXPECT_EQ(pixel(*output, 3, 3), 0xFF0000FFu);
    EXPECT_EQ(alphaOf(pixel(*output, 0, 0)), 0);
    EXPECT_EQ(pixel(*sprite, 0, 0), 0xFF0000FFu) << "the sprite keeps its pixels";
}

// ---------------------------------------------------------------- placement

struct WrapCase {
    const char* name;
    double x, y;
    bool left, right, top, bottom;
    double wrappedX, wrappedY;
};

class ScreenWrap : public EffectsWorld, public ::testing::WithParamInterface<WrapCase> {};

// The canvas is 16 by 8. Wrapping to the right side needs x at or below -16 (fully off), and -15
// stays where it is. x 680 wraps to 0 as soon as it reaches the edge. y -8 wraps to 512. Disabled
// sides never move the sprite.
TEST_P(ScreenWrap, WrapsOnceFullyOffTheLeftOrTopButAtOnceOnTheRightOrBottom) {
    const WrapCase& c = GetParam();
    const Ref<KsSprite> sprite = canvas(16, 8);
    sprite->set_x(c.x);
    sprite->set_y(c.y);
    KsSpriteUtil::screenWrap(sprite, c.left, c.right, c.top, c.bottom);
    EXPECT_EQ(sprite->x, c.wrappedX);
    EXPECT_EQ(sprite->y, c.wrappedY);
}

// Corner combines both axes: x 700 goes to 0 and y -9 goes to 512.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenWrap,
    ::testing::Values(WrapCase{"OffLeft", -16, 10, true, true, true, true, 680, 10},
                      WrapCase{"PartlyLeft", -15, 10, true, true, true, true, -15, 10},
                      WrapCase{"AtRight", 680, 10, true, true, true, true, 0, 10},
                      WrapCase{"LeftDisabled", -100, 10, false, true, true, true, -100, 10},
                      WrapCase{"OffTop", 10, -8, true, true, true, true, 10, 512},
                      WrapCase{"AtBottom", 10, 512, true, true, true, false, 10, 512},
                      WrapCase{"Corner", 700, -9, true, true, true, true, 0, 512}),
    [](const auto& info) { return std::string(info.param.name); });

struct BoundCase {
    const char* name;
    double x, y;
    double minX, maxX, minY, maxY;
    double boundX, boundY;
};

class Bound : public EffectsWorld, public ::testing::WithParamInterface<BoundCase> {};

// The canvas is 20 by 10. With all four limits 0, the screen is used, so the largest x is
// 680-20=660 and the largest y is 512-10=502.
TEST_P(Bound, KeepsTheFrameInsideTheLimits) {
    const BoundCase& c = GetParam();
    const Ref<KsSprite> sprite = canvas(20, 10);
    sprite->set_x(c.x);
    sprite->set_y(c.y);
    KsSpriteUtil::bound(sprite, c.minX, c.maxX, c.minY, c.maxY);
    EXPECT_EQ(sprite->x, c.boundX);
    EXPECT_EQ(sprite->y, c.boundY);
}

// When the minimum exceeds the maximum, the maximum wins and the width is subtracted: 50-20=30.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bound,
    ::testing::Values(BoundCase{"ScreenLowRight", -5, 600, 0, 0, 0, 0, 0, 502},
                      BoundCase{"ScreenHighRight", 700, -3, 0, 0, 0, 0, 660, 0},
                      BoundCase{"Inside", 100, 100, 0, 0, 0, 0, 100, 100},
                      BoundCase{"OwnBox", 0, 0, 10, 50, 20, 40, 10, 20},
                      BoundCase{"MinimumAboveMaximumGivesMaximum", 0, 0, 100, 50, 0, 0, 30, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectsWorld, SpaceLaysObjectsOutInSteps) {
    std::vector<Ref<KsObject>> objects;
    for (int i = 0; i < 3; ++i) objects.push_back(platform::create<KsObject>(-1, -1));
    // Starting at (10, 20) with a horizontal step of 30 gives x 10, 40 and 70 at a fixed y.
    KsSpriteUtil::space(objects, 10, 20, 30);
    const std::vector<std::pair<double, double>> expected{{10, 20}, {40, 20}, {70, 20}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::make_pair(objects[i]->x, objects[i]->y), expected[i]) << i;

    objects.insert(objects.begin() + 1, nullptr);
    // The null slot at index 1 is passed over but still counted, so the object at index 3 lands
    // three vertical steps of 7 below 5. With no horizontal step, x returns to the start value of
    // 0.
    KsSpriteUtil::space(objects, 0, 5, std::nullopt, 7, true);
    EXPECT_EQ(objects[3]->y, 5 + 21);
    EXPECT_EQ(objects[3]->x, 0);
}

TEST_F(EffectsWorld, ScreenCenterUsesTheHitBox) {
    const Ref<KsObject> object = platform::create<KsObject>(0, 0, 40, 20);
    // The 40 by 20 box is centred in 680 by 512: (680-40)/2=320 and (512-20)/2=246.
    KsSpriteUtil::screenCenter(object);
    EXPECT_EQ(object->x, 320);
    EXPECT_EQ(object->y, 246);
    object->set_y(3);
    // Centring on x only leaves y at 3.
    KsSpriteUtil::screenCenter(object, true, false);
    EXPECT_EQ(object->y, 3);
}

// ---------------------------------------------------------------- effects

class Effects : public EffectsWorld {
protected:
    // Fades and flicker register with these global managers, so each test gets fresh ones, and the
    // tests advance them by calling `update` directly.
    void SetUp() override {
        EffectsWorld::SetUp();
        kestrel::KsTween::manager = platform::create<kestrel::KsTweenManager>();
        kestrel::KsTimer::manager = platform::create<kestrel::KsTimerManager>();
        kestrel::KsFlicker::initClass();
    }
    void TearDown() override {
        // The globals are cleared before the base teardown, so no later test sees these managers.
        kestrel::KsTween::manager = nullptr;
        kestrel::KsTimer::manager = nullptr;
        EffectsWorld::TearDown();
    }
};

struct FadeCase {
    const char* name;
    bool fadeIn;
    bool resetAlpha;
    double alphaHalfway;
};

class Fade : public Effects, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(Fade, TweensAlphaFromWhereItIs) {
    const FadeCase& c = GetParam();
    const Ref<KsSprite> sprite = canvas(4, 4);
    sprite->set_alpha(0.5);
    int completions = 0;
    kestrel::TweenCallback done = [&](const Ref<kestrel::KsTween>&) { ++completions; };
    if (c.fadeIn) {
        KsSpriteUtil::fadeIn(sprite, 1, c.resetAlpha, done);
    } else {
        KsSpriteUtil::fadeOut(sprite, 1, done);
    }
    kestrel::KsTween::manager->update(0.5);
    EXPECT_NEAR(sprite->alpha, c.alphaHalfway, 1e-9);
    kestrel::KsTween::manager->update(0.5);
    EXPECT_NEAR(sprite->alpha, c.fadeIn ? 1 : 0, 1e-9);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Fade,
                         ::testing::Values(FadeCase{"InFromZero", true, true, 0.5},
                                           FadeCase{"InFromCurrent", true, false, 0.75},
                                           FadeCase{"Out", false, false, 0.25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Effects, FlickerGoesThroughTheFlickerService) {
    const Ref<KsObject> object = platform::create<KsObject>();
    // Duration 1 and interval 0.25. The call returns the same object for chaining.
    EXPECT_EQ(KsSpriteUtil::flicker(object, 1, 0.25, false), object);
    EXPECT_TRUE(KsSpriteUtil::isFlickering(object));
    kestrel::KsTimer::manager->update(0.25);
    // After one interval, the first toggle has hidden the object.
    EXPECT_FALSE(object->visible);
    // Stopping early makes the object visible again and ends its flicker.
    EXPECT_EQ(KsSpriteUtil::stopFlickering(object), object);
    EXPECT_FALSE(KsSpriteUtil::isFlickering(object));
    EXPECT_TRUE(object->visible);
}

}  // namespace
}  // namespace effectstest

namespace effectstest {
namespace {

TEST_F(EffectsWorld, HelpersAreCallableByName) {
    // Resolves the utility class by its dotted runtime name. Only screenCenter's first argument is
    // given, so the other arguments take their defaults and it centres as in the direct call
    // above.
    const platform::Dynamic util(platform::ClassInfo::resolve("kestrel.util.KsSpriteUtil"));
    const Ref<KsObject> object = platform::create<KsObject>(0, 0, 40, 20);
    platform::Reflect::callMethod(util, "screenCenter", {platform::Dynamic(object)});
    EXPECT_EQ(object->x, 320);
    EXPECT_FALSE(platform::Reflect::field(util, "flashGfxSprite").isNull());

    const platform::Dynamic gradient(platform::ClassInfo::resolve("kestrel.util.KsGradient"));
    // Arguments go through Dynamic values, with the colours packed in a Dynamic array. A 1 by 4
    // request returns one entry per row.
    const platform::Dynamic column = platform::Reflect::callMethod(
        gradient, "createGradientArray",
        {platform::Dynamic(1), platform::Dynamic(4),
         platform::Dynamic::array({platform::Dynamic(static_cast<int>(0xFFFF0000)),
                                   platform::Dynamic(static_cast<int>(0xFF0000FF))})});
    EXPECT_EQ(column.length(), 4);
}

}  // namespace
}  // namespace effectstest
