/*
 * Tests KsSprite in the SpriteWorld fixture, which gives one 680 x 512 camera at zoom 1 and no
 * game object. Some tests read the numbers a sprite writes into the camera's draw stack (tile
 * centre, matrix, colour, alpha); others rasterise a whole frame and check single pixels against
 * the black background. The areas covered are loading and sizing graphics and hitboxes, sharing
 * and clearing the bitmap cache, pre-rotated sheets, the default image, batching of draw calls,
 * colour, alpha and facing state, clip rects, pixel tests, colour replacement and stamping. Each
 * test starts from the fixture's fresh cache, camera list and zeroed counters.
 */
#include <cmath>
#include <vector>

#include "KsSpriteTestFixture.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/graphics/tile/KsDrawStackItem.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/display/list/BlendMode.h"
#include "platform/runtime/ByteArray.h"
#include "platform/system/EmbeddedResources.h"

namespace {

using kestrel::KsG;
using kestrel::KsGraphic;
using kestrel::KsPoint;
using kestrel::KsRect;
using kestrel::KsSprite;
using platform::Dynamic;
using platform::Ref;

// Colours are signed ARGB ints, as the bitmap calls take them, so the opaque values are cast.
constexpr int RED = static_cast<int>(0xFFFF0000);
constexpr int GREEN = static_cast<int>(0xFF00FF00);
// All bits set, which is opaque white.
constexpr int WHITE = -1;

class KsSpriteTest : public spritetest::SpriteWorld {
protected:
    // The values the sprite wrote into the camera's first draw-stack item.
    std::vector<double> drawnRecord(const Ref<KsSprite>& drawn) {
        // Emptying the stack first means the head item holds only what this sprite writes.
        camera->clearDrawStack();
        drawn->draw();
        const kestrel::KsDrawStackItem& item = *camera->_headOfDrawStack;
        // `position` counts the values written so far, so only the used part of `drawData` is
        // returned.
        return {item.drawData.begin(), item.drawData.begin() + item.position};
    }

    // A 16 x 16 red sprite at (100, 50) whose 4 left columns are green.
    Ref<KsSprite> markedSprite() {
        // Left at the default origin, which is the centre of the frame, (8, 8).
        auto made = sprite(100, 50);
        made->loadGraphic(Dynamic(bitmap(16, 16, RED, 4, GREEN)));
        return made;
    }
};

// ---------------------------------------------------------------- frames and hitbox

struct LoadCase {
    int width, height;
    bool animated;
    int frameWidth, frameHeight;
    int expectedFrames, expectedWidth, expectedHeight;
};

TEST_F(KsSpriteTest, LoadGraphicCutsFramesFromTheStrip) {
    const LoadCase cases[] = {
        {64, 16, true, 0, 0, 4, 16, 16},   // square frames as tall as the strip
        {64, 16, false, 0, 0, 1, 64, 16},  // one frame of the whole image
        {16, 64, true, 0, 0, 4, 16, 16},   // width lowered to the graphic's
        {64, 16, true, 32, 0, 2, 32, 16},  // height follows the width, lowered to the graphic's
    };
    // Each case starts with a fresh sprite whose offset is set beforehand, to show that loading
    // does not reset it.
    for (const LoadCase& c : cases) {
        auto loaded = sprite();
        loaded->offset->set(3, 4);
        loaded->loadGraphic(Dynamic(bitmap(c.width, c.height, RED)), c.animated, c.frameWidth,
                            c.frameHeight);
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " animated " << c.animated);
        EXPECT_EQ(loaded->numFrames, c.expectedFrames);
        EXPECT_EQ(loaded->frameWidth, c.expectedWidth);
        EXPECT_EQ(loaded->frameHeight, c.expectedHeight);
        EXPECT_DOUBLE_EQ(loaded->get_width(), c.expectedWidth);
        EXPECT_DOUBLE_EQ(loaded->get_height(), c.expectedHeight);
        // The origin is placed at the middle of the frame that was cut.
        EXPECT_DOUBLE_EQ(loaded->origin->x, c.expectedWidth * 0.5);
        EXPECT_DOUBLE_EQ(loaded->offset->x, 3);  // loading keeps the offset
    }
}

TEST_F(KsSpriteTest, GraphicSizeScalesAndHitboxFollows) {
    struct Case {
        int width, height;
        double scaleX, scaleY;
    } cases[] = {{32, 0, 2, 2}, {0, 0, 1, 1}, {32, 8, 2, 0.5}, {0, 8, 0.5, 0.5}};
    for (const Case& c : cases) {
        auto sized = sprite();
        sized->makeGraphic(16, 16, RED);
        sized->setGraphicSize(c.width, c.height);
        EXPECT_DOUBLE_EQ(sized->scale->x, c.scaleX) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(sized->scale->y, c.scaleY) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(sized->get_width(), 16);  // the hitbox waits for updateHitbox
    }
    auto hit = sprite();
    hit->makeGraphic(16, 16, RED);
    hit->scale->set(2, 2);
    hit->updateHitbox();
    EXPECT_DOUBLE_EQ(hit->get_width(), 32);
    // The hitbox grows to 16 * 2 = 32 about the same centre, so the offset is -(32 - 16) / 2 = -8
    // and the origin stays at the frame's middle, 8.
    EXPECT_DOUBLE_EQ(hit->offset->x, -8);
    EXPECT_DOUBLE_EQ(hit->offset->y, -8);
    EXPECT_DOUBLE_EQ(hit->origin->x, 8);
}

TEST_F(KsSpriteTest, NullFrameSelectsTheFirstAndKeepsTheSize) {
    auto strip = sprite();
    strip->loadGraphic(Dynamic(bitmap(64, 16, RED)), true);
    strip->set_frame(strip->frames->frames[2]);
    strip->frameWidth = 5;  // a marker: a null frame does not re-measure
    // A null frame falls back to the first frame of the collection, does not re-measure, and marks
    // the sprite dirty.
    strip->set_frame(nullptr);
    EXPECT_EQ(strip->frame, strip->frames->frames[0]);
    EXPECT_EQ(strip->frameWidth, 5);
    EXPECT_TRUE(strip->dirty);
}

// A tween or timer may outlive its sprite and still write to it: the values are kept, nothing
// else is touched.
TEST_F(KsSpriteTest, AlphaAndColourWrittenAfterDestroyOnlySetTheValues) {
    auto gone = sprite();
    gone->makeGraphic(4, 4, RED);
    gone->destroy();
    gone->set_alpha(0.5);
    gone->set_color(0x336699);
    EXPECT_DOUBLE_EQ(gone->alpha, 0.5);
    EXPECT_EQ(gone->color, 0x336699);
}

TEST_F(KsSpriteTest, SharedGraphicLivesUntilItsLastSpriteLetsGo) {
    auto shared = bitmap(8, 8, RED);
    auto first = sprite();
    auto second = sprite();
    // Both sprites load under the same key, so the second one finds the cached graphic and does
    // not make a new one.
    first->loadGraphic(Dynamic(shared), false, 0, 0, false, std::string("shared"));
    second->loadGraphic(Dynamic(shared), false, 0, 0, false, std::string("shared"));
    Ref<KsGraphic> graphic = first->graphic;
    EXPECT_EQ(graphic, second->graphic);
    EXPECT_EQ(graphic->get_useCount(), 2);

    first->makeGraphic(4, 4, GREEN);
    // Loading a new graphic releases the old one. With one user left, it stays in the cache.
    EXPECT_EQ(graphic->get_useCount(), 1);
    EXPECT_EQ(KsG::bitmap->get("shared"), graphic);

    second->makeGraphic(4, 4, GREEN);
    // The last user has let go, so the graphic is removed and destroyed, which clears its key.
    EXPECT_EQ(KsG::bitmap->get("shared"), nullptr);
    EXPECT_FALSE(graphic->key.has_value());  // destroyed
}

TEST_F(KsSpriteTest, PreRotatedSheetsAreCachedUnderTheirRotationKey) {
    auto strip = bitmap(64, 16, RED);
    auto first = sprite();
    first->loadRotatedGraphic(Dynamic(strip), 16, -1, false, false, std::string("K"));
    ASSERT_NE(KsG::bitmap->get("K:16:false"), nullptr);
    // 16 rotations over 360 degrees gives steps of 22.5, with one frame for each.
    EXPECT_DOUBLE_EQ(first->bakedRotationAngle, 22.5);
    EXPECT_EQ(first->numFrames, 16);

    auto second = sprite();
    second->loadRotatedGraphic(Dynamic(strip), 16, -1, false, false, std::string("K"));
    EXPECT_EQ(second->graphic, first->graphic);

    auto framed = sprite();
    framed->loadRotatedGraphic(Dynamic(strip), 16, 5, false, true, std::string("K"));
    // The key ends with the flag given fifth. Frame 5 of a 4 frame strip wraps to frame 1.
    EXPECT_NE(KsG::bitmap->get("K:1:16:true"), nullptr);  // frame 5 of 4 is frame 1
    EXPECT_EQ(framed->frameWidth, 24);                    // 16 * 1.5 with auto buffer
    EXPECT_DOUBLE_EQ(framed->get_width(), 16);
    // The buffered frame is 24 wide and the hitbox stays at 16, so the offset is (24 - 16) / 2 =
    // 4.
    EXPECT_DOUBLE_EQ(framed->offset->x, 4);
}

TEST_F(KsSpriteTest, SpriteWithoutGraphicDrawsTheDefaultImage) {
    // Encoded once per run. The `has` check keeps a repeated test from adding the resource a
    // second time.
    static Ref<platform::ByteArray> png =
        bitmap(16, 16, WHITE)->encode(platform::Rectangle(0, 0, 16, 16));
    if (!platform::EmbeddedResources::has(kestrel::GraphicDefault::resourceName)) {
        platform::EmbeddedResources::add(kestrel::GraphicDefault::resourceName, png->data(),
                                         static_cast<std::size_t>(png->get_length()));
    }
    auto plain = sprite(10, 10);
    // Drawing with no graphic loaded pulls in the default image from that resource: 16 x 16,
    // cached under the name checked below.
    plain->draw();
    EXPECT_EQ(plain->frameWidth, 16);
    EXPECT_EQ(plain->frameHeight, 16);
    EXPECT_EQ(plain->graphic, KsG::bitmap->get("kestrel._KsSprite.GraphicDefault"));
}

// A cleared cache (every state switch, a reset of the game, or one typed in the console while
// a state runs) destroys the graphics that sprites still show, frames and all. Such a sprite
// shows nothing, neither its old picture nor the default image, whatever its animation does
// meanwhile; so does one whose frames were destroyed on their own. Given a graphic again, it
// shows that one.
TEST_F(KsSpriteTest, SpriteWhoseGraphicLeftTheCacheShowsNothingUntilGivenAnother) {
    auto still = markedSprite();
    auto animated = sprite(200, 50);
    animated->loadGraphic(Dynamic(bitmap(64, 16, GREEN)), true);
    animated->animation->add("run", {0, 1, 2, 3}, 30, true);
    animated->animation->play("run");
    auto keptGraphic = sprite(300, 50);
    keptGraphic->makeGraphic(16, 16, GREEN);
    // `persist` keeps this graphic through `clearCache`; its frames are destroyed by hand on the
    // next lines instead.
    keptGraphic->graphic->persist = true;
    auto out = frame({still, animated, keptGraphic});
    ASSERT_EQ(pixel(out, 110, 55), 0xFFFF0000u);
    ASSERT_EQ(pixel(out, 205, 55), 0xFF00FF00u);
    ASSERT_EQ(pixel(out, 305, 55), 0xFF00FF00u);

    KsG::bitmap->clearCache();
    keptGraphic->frames->destroy();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (const auto& shown : {still, animated, keptGraphic}) shown->update(0.05);
        // Reset on each round: a zero afterwards means none of the three sprites counted as drawn.
        kestrel::KsBasic::visibleCount = 0;
        ASSERT_NO_THROW(out = frame({still, animated, keptGraphic}));
        EXPECT_EQ(kestrel::KsBasic::visibleCount, 0);
        // Black is the empty background, so the old picture is gone.
        EXPECT_EQ(pixel(out, 110, 55), 0xFF000000u);
        EXPECT_EQ(pixel(out, 205, 55), 0xFF000000u);
        EXPECT_EQ(pixel(out, 305, 55), 0xFF000000u);
    }
    // The lost graphic is not replaced with the default image.
    EXPECT_NE(animated->graphic, KsG::bitmap->get("kestrel._KsSprite.GraphicDefault"));

    // A newly loaded graphic is drawn again.
    still->loadGraphic(Dynamic(bitmap(16, 16, GREEN)));
    out = frame({still});
    EXPECT_EQ(pixel(out, 110, 55), 0xFF00FF00u);
}

// ---------------------------------------------------------------- tile records

TEST_F(KsSpriteTest, RecordPlacesTheTileCentreAtTheOrigin) {
    auto placed = sprite(100, 50);
    placed->makeGraphic(16, 16, RED);
    std::vector<double> record = drawnRecord(placed);
    ASSERT_EQ(record.size(), 8u);
    // Layout: the tile centre (100 + 8, 50 + 8), the tile ID, then the matrix entries a, b, c, d,
    // which are the identity when there is no rotation.
    const std::vector<double> expected = {108, 58, double(placed->frame->tileID), 1, 0, 0, 1, 1};
    EXPECT_EQ(record, expected);
    // Only the draw, not `frame`, counts the sprite as visible.
    EXPECT_EQ(kestrel::KsBasic::visibleCount, 1);

    placed->set_angle(90);
    record = drawnRecord(placed);
    // The sprite turns about its centre, so the centre does not move, and the matrix becomes cos
    // 90 = 0, sin 90 = 1, -sin = -1, cos = 0.
    EXPECT_NEAR(record[0], 108, 1e-9);
    EXPECT_NEAR(record[1], 58, 1e-9);
    EXPECT_NEAR(record[3], 0, 1e-9);
    EXPECT_NEAR(record[4], 1, 1e-9);
    EXPECT_NEAR(record[5], -1, 1e-9);
    EXPECT_NEAR(record[6], 0, 1e-9);
}

TEST_F(KsSpriteTest, RecordCarriesColourAndBothAlphas) {
    auto tinted = sprite();
    tinted->makeGraphic(16, 16, WHITE);
    tinted->set_color(0xFF0000);
    tinted->set_alpha(0.5);
    camera->set_alpha(0.5);
    const std::vector<double> record = drawnRecord(tinted);
    // Three more colour values and one alpha follow the 7 transform values.
    ASSERT_EQ(record.size(), 11u);
    EXPECT_EQ(std::vector<double>(record.begin() + 7, record.end()),
              (std::vector<double>{1, 0, 0, 0.25}));

    tinted->set_alpha(0);
    kestrel::KsBasic::visibleCount = 0;
    // A sprite with alpha 0 writes no record and is not counted as visible.
    EXPECT_TRUE(drawnRecord(tinted).empty());
    EXPECT_EQ(kestrel::KsBasic::visibleCount, 0);
}

TEST_F(KsSpriteTest, PixelPerfectRenderFloorsThePivotBeforeTheTransform) {
    auto placed = sprite(10.7, 0);
    placed->makeGraphic(16, 16, RED);
    placed->pixelPerfectPosition = false;
    placed->set_pixelPerfectRender(true);
    // The pivot is floored, floor(10.7 + 8) = 18; without flooring it stays at 18.7.
    EXPECT_DOUBLE_EQ(drawnRecord(placed)[0], 18);  // floor(10.7 + 8) = 18
    placed->set_pixelPerfectRender(false);
    EXPECT_DOUBLE_EQ(drawnRecord(placed)[0], 18.7);
}

TEST_F(KsSpriteTest, OnScreenTouchingTheEdgeCounts) {
    auto edge = sprite(-16, 0);
    edge->makeGraphic(16, 16, RED);
    // The right edge at -16 + 16 = 0 meets the view's left edge, which counts as on screen.
    EXPECT_TRUE(edge->isOnScreen(camera));
    edge->set_x(-16.01);
    EXPECT_FALSE(edge->isOnScreen(camera));
    // Turned about its centre, it is culled against a square of half side sqrt(2) * 8.
    edge->set_angle(45);
    // The centre sits at x + 8 and the half side is 8 * sqrt(2), so the right extent reaches 0
    // once x is at least -8 - 8 * sqrt(2).
    edge->set_x(-8 - 8 * 1.41421356237 + 0.001);
    EXPECT_TRUE(edge->isOnScreen(camera));
    edge->set_x(-8 - 8 * 1.41421356237 - 0.001);
    EXPECT_FALSE(edge->isOnScreen(camera));
}

// ---------------------------------------------------------------- pixels on screen

TEST_F(KsSpriteTest, DrawnSpriteShowsWhereItStands) {
    auto shown = markedSprite();
    auto out = frame({shown});
    // The sprite covers x 100..115 and y 50..65: green in columns 100..103 and red after them.
    EXPECT_EQ(pixel(out, 101, 55), 0xFF00FF00u);
    EXPECT_EQ(pixel(out, 110, 55), 0xFFFF0000u);
    EXPECT_EQ(pixel(out, 115, 65), 0xFFFF0000u);
    EXPECT_EQ(pixel(out, 99, 55), 0xFF000000u);  // background
    EXPECT_EQ(pixel(out, 116, 55), 0xFF000000u);
    EXPECT_EQ(pixel(out, 105, 66), 0xFF000000u);
}

TEST_F(KsSpriteTest, FlipMirrorsInPlace) {
    auto flipped = markedSprite();
    flipped->origin->set(0, 0);
    flipped->set_flipX(true);
    auto out = frame({flipped});
    // With the origin at the corner, the flip mirrors the image within its own box, so the green
    // columns move to 112..115.
    EXPECT_EQ(pixel(out, 114, 55), 0xFF00FF00u);
    EXPECT_EQ(pixel(out, 101, 55), 0xFFFF0000u);
    EXPECT_EQ(pixel(out, 99, 55), 0xFF000000u);
    EXPECT_EQ(pixel(out, 116, 55), 0xFF000000u);
}

TEST_F(KsSpriteTest, RotationTurnsAboutTheOrigin) {
    auto turned = markedSprite();
    turned->set_angle(90);  // clockwise: the green left edge goes to the top
    auto out = frame({turned});
    // About the centre (108, 58), the green left columns become rows 50..53 at the top.
    EXPECT_EQ(pixel(out, 108, 51), 0xFF00FF00u);
    EXPECT_EQ(pixel(out, 108, 62), 0xFFFF0000u);
    EXPECT_EQ(pixel(out, 101, 57), 0xFFFF0000u);

    turned->origin->set(0, 0);  // now about the top-left corner: the image lies left of x = 100
    out = frame({turned});
    // About (100, 50), the turned image covers x 84..100, with green still in the top rows.
    EXPECT_EQ(pixel(out, 92, 52), 0xFF00FF00u);
    EXPECT_EQ(pixel(out, 92, 60), 0xFFFF0000u);
    EXPECT_EQ(pixel(out, 105, 55), 0xFF000000u);
}

TEST_F(KsSpriteTest, ColourAndAlphaTintTheTiles) {
    auto tinted = sprite(10, 10);
    tinted->makeGraphic(16, 16, WHITE);
    tinted->set_color(0x00FF00);
    auto faded = sprite(40, 10);
    faded->makeGraphic(16, 16, RED);
    faded->set_alpha(0.5);
    auto out = frame({tinted, faded});
    // A white tile tinted with 0x00FF00 shows pure green.
    EXPECT_EQ(pixel(out, 15, 15), 0xFF00FF00u);
    const unsigned half = pixel(out, 45, 15);
    // Half-alpha red over black gives a red channel of about 128, with no green or blue.
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 128, 2);
    EXPECT_EQ(half & 0xFFFF, 0u);
}

TEST_F(KsSpriteTest, RunsOfEqualRequestsShareOneTileBatch) {
    auto a = bitmap(8, 8, RED);
    auto b = bitmap(8, 8, GREEN);
    const auto load = [](const Ref<platform::BitmapData>& source, double x) {
        auto made = sprite(x, 0);
        made->loadGraphic(Dynamic(source));
        return made;
    };
    frame({load(a, 0), load(b, 10), load(a, 20)});
    // Only a run of neighbouring sprites with the same graphic shares a draw: a, b, a takes 3
    // calls, and a, a, b takes 2.
    EXPECT_EQ(kestrel::KsTilesheet::_DRAWCALLS, 3);
    kestrel::KsTilesheet::_DRAWCALLS = 0;
    frame({load(a, 0), load(a, 10), load(b, 20)});
    EXPECT_EQ(kestrel::KsTilesheet::_DRAWCALLS, 2);

    kestrel::KsTilesheet::_DRAWCALLS = 0;
    auto added = load(a, 30);
    // A different blend mode starts a batch of its own even with the same graphic, so 2 calls
    // again. The mode is kept in `_blendInt`.
    added->set_blend(platform::BlendMode::ADD);
    frame({load(a, 0), added});
    EXPECT_EQ(kestrel::KsTilesheet::_DRAWCALLS, 2);
    EXPECT_EQ(added->_blendInt, 0x10000);
}

// ---------------------------------------------------------------- colour state

TEST_F(KsSpriteTest, ColourAndAlphaSetters) {
    auto tinted = sprite();
    tinted->set_color(static_cast<int>(0xFFFFFFFF));
    // Opaque white does not count as coloured, but the colour transform is still in use, with
    // multipliers of 1.
    EXPECT_FALSE(tinted->isColored);
    EXPECT_TRUE(tinted->useColorTransform);
    EXPECT_DOUBLE_EQ(tinted->colorTransform->redMultiplier, 1);
    // Alpha is clamped to the range 0..1.
    EXPECT_DOUBLE_EQ(tinted->set_alpha(1.5), 1);
    EXPECT_DOUBLE_EQ(tinted->set_alpha(-1), 0);

    tinted->setColorTransform(0.5, 1, 1, 1, 10);
    // A red multiplier of 0.5 gives 0.5 * 255, about 128 (0x80), while green and blue stay full.
    // The offset of 10 is stored on its own.
    EXPECT_EQ(tinted->color, 0x80FFFF);
    EXPECT_TRUE(tinted->isColored);
    EXPECT_DOUBLE_EQ(tinted->colorTransform->redOffset, 10);
    // With no arguments, the transform goes back to neutral and is no longer used.
    tinted->setColorTransform();
    EXPECT_FALSE(tinted->useColorTransform);
}

// A multiplier typed into the console may be anything: the colour channel it gives stays a byte.
struct ChannelCase {
    double multiplier;
    int red;
};

class ColourTransformChannel : public KsSpriteTest,
                               public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(ColourTransformChannel, StaysWithinAByte) {
    auto tinted = sprite();
    tinted->setColorTransform(GetParam().multiplier, 1, 1, 1);
    // Any red multiplier gives a channel from 0 to 255. Values above 1, including infinity, cap at
    // 0xFF. Negative values and NaN give 0.
    EXPECT_EQ(tinted->color >> 16 & 0xFF, GetParam().red);
    // Green and blue had multipliers of 1 and stay full.
    EXPECT_EQ(tinted->color & 0xFFFF, 0xFFFF);
}

INSTANTIATE_TEST_SUITE_P(Multipliers, ColourTransformChannel,
                         ::testing::Values(ChannelCase{0.5, 0x80}, ChannelCase{2, 0xFF},
                                           ChannelCase{-2, 0}, ChannelCase{1e300, 0xFF},
                                           ChannelCase{HUGE_VAL, 0xFF}, ChannelCase{-HUGE_VAL, 0},
                                           ChannelCase{std::nan(""), 0}));

TEST_F(KsSpriteTest, FacingAppliesItsFlips) {
    auto facing = sprite();
    facing->setFacingFlip(kestrel::KsObject::LEFT, true, false);
    // Facing LEFT applies the flips recorded for it and sets the horizontal multiplier to -1.
    facing->set_facing(kestrel::KsObject::LEFT);
    EXPECT_TRUE(facing->flipX);
    EXPECT_EQ(facing->_facingHorizontalMult, -1);
    facing->set_facing(kestrel::KsObject::UP);  // no record: flips stay
    EXPECT_TRUE(facing->flipX);
    EXPECT_EQ(facing->facing, kestrel::KsObject::UP);
}

// ---------------------------------------------------------------- clipping and pixel tests

TEST_F(KsSpriteTest, ClipRectIsACopyAndNullRestoresTheFrames) {
    auto clipped = sprite();
    auto bare = KsRect::get(0, 0, 4, 4);
    // A sprite with no frames returns the rectangle it was given and stores nothing.
    EXPECT_EQ(clipped->set_clipRect(bare), bare);  // no frames: nothing happens
    EXPECT_EQ(clipped->get_clipRect(), nullptr);

    clipped->loadGraphic(Dynamic(bitmap(64, 16, RED)), true);
    auto original = clipped->frames;
    clipped->animation->set_frameIndex(2);
    auto rect = KsRect::get(2, 2, 8, 8);
    clipped->set_clipRect(rect);
    ASSERT_NE(clipped->get_clipRect(), nullptr);
    // The sprite keeps its own copy, equal to the rectangle given but not the same object, and
    // shows a clipped frame collection.
    EXPECT_NE(clipped->get_clipRect(), rect);
    EXPECT_TRUE(clipped->get_clipRect()->equals(rect));
    EXPECT_NE(clipped->frames, original);

    clipped->set_clipRect(nullptr);
    // Clearing the clip brings back the first collection, at the frame the animation is on, index
    // 2.
    EXPECT_EQ(clipped->frames, original);
    EXPECT_EQ(clipped->frame, original->frames[2]);
    EXPECT_EQ(clipped->animation->frameIndex, 2);
}

TEST_F(KsSpriteTest, PixelsOverlapPointWeighsAlpha) {
    auto probed = sprite(0, 0);
    probed->loadGraphic(Dynamic(bitmap(16, 16, RED, 4, 0)));  // 4 transparent columns
    // Columns 0..3 are transparent, so even a threshold of 1 fails there.
    EXPECT_FALSE(probed->pixelsOverlapPoint(KsPoint::get(1, 5), 1));
    EXPECT_TRUE(probed->pixelsOverlapPoint(KsPoint::get(8, 5)));
    probed->set_alpha(0.5);
    EXPECT_TRUE(probed->pixelsOverlapPoint(KsPoint::get(8, 5), 127));
    // Half alpha weighs the opaque red down to about 127.5, which passes 127 and fails 128.
    EXPECT_FALSE(probed->pixelsOverlapPoint(KsPoint::get(8, 5), 128));
    // x = 20 is outside the 16 wide image.
    EXPECT_FALSE(probed->pixelsOverlapPoint(KsPoint::get(20, 5), 1));
}

TEST_F(KsSpriteTest, ReplaceColorWithoutMatchLeavesTheSpriteClean) {
    auto replaced = sprite();
    replaced->loadGraphic(Dynamic(bitmap(4, 4, RED)));
    replaced->getKsFrameBitmapData();
    // Fetching the frame's bitmap data leaves the sprite clean.
    EXPECT_FALSE(replaced->dirty);
    // With no matching pixel, nothing is returned and the sprite stays clean, so its pixels are
    // not rebuilt.
    EXPECT_FALSE(replaced->replaceColor(GREEN, WHITE).has_value());
    EXPECT_FALSE(replaced->dirty);
    EXPECT_TRUE(replaced->replaceColor(RED, GREEN).has_value());
    EXPECT_TRUE(replaced->dirty);
    // After a match, the sprite is dirty and the next fetch shows the new colour.
    EXPECT_EQ(static_cast<unsigned>(replaced->getKsFrameBitmapData()->getPixel32(1, 1)),
              0xFF00FF00u);
}

TEST_F(KsSpriteTest, StampDrawsTheBrushIntoTheSharedBitmap) {
    auto canvas = sprite();
    canvas->makeGraphic(16, 16, RED, true);
    auto brush = sprite();
    brush->makeGraphic(4, 4, GREEN);
    // The 4 x 4 brush covers x 2..5 and y 3..6 of the canvas, so (6, 7) keeps its red.
    canvas->stamp(brush, 2, 3);
    auto pixels = canvas->get_pixels();
    EXPECT_EQ(static_cast<unsigned>(pixels->getPixel32(2, 3)), 0xFF00FF00u);
    EXPECT_EQ(static_cast<unsigned>(pixels->getPixel32(5, 6)), 0xFF00FF00u);
    EXPECT_EQ(static_cast<unsigned>(pixels->getPixel32(6, 7)), 0xFFFF0000u);
}

// A cleared cache (`call KsG.bitmap.clearCache` typed while a state runs) destroys the graphics
// that sprites still show, frames and all. A stamp onto such a sprite, or with such a brush,
// draws nothing and fails nowhere, as drawing the sprite does; a sprite that kept its graphic
// keeps its picture.
TEST_F(KsSpriteTest, StampWithAGraphicThatLeftTheCacheDrawsNothing) {
    auto droppedCanvas = sprite();
    droppedCanvas->makeGraphic(16, 16, RED, true);
    auto keptCanvas = sprite();
    keptCanvas->makeGraphic(16, 16, RED, true);
    keptCanvas->graphic->persist = true;
    auto droppedBrush = sprite();
    droppedBrush->makeGraphic(4, 4, GREEN, true);
    // This brush's pixels exist before the clear, so the stamp has data from it that it could use.
    droppedBrush->getKsFrameBitmapData();  // its pixels were built while it had its picture
    auto keptBrush = sprite();
    keptBrush->makeGraphic(4, 4, GREEN, true);
    keptBrush->graphic->persist = true;

    KsG::bitmap->clearCache();
    ASSERT_TRUE(droppedCanvas->graphic->isDestroyed());
    // A destroyed canvas takes no stamp and does not throw, whether the brush is kept or dropped.
    EXPECT_NO_THROW(droppedCanvas->stamp(keptBrush, 2, 3));
    EXPECT_NO_THROW(droppedCanvas->stamp(droppedBrush, 2, 3));
    EXPECT_NO_THROW(keptCanvas->stamp(droppedBrush, 2, 3));
    // A dropped brush leaves the kept canvas red.
    EXPECT_EQ(static_cast<unsigned>(keptCanvas->get_pixels()->getPixel32(2, 3)), 0xFFFF0000u);
    keptCanvas->stamp(keptBrush, 2, 3);
    // A brush that kept its graphic still draws onto a canvas that kept its graphic.
    EXPECT_EQ(static_cast<unsigned>(keptCanvas->get_pixels()->getPixel32(2, 3)), 0xFF00FF00u);
}

}  // namespace
