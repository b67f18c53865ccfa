/*
 * Checks KsCollision's pixel-perfect sprite test, its point test and its camera-wall builder,
 * using solid sprites made by the fixture. The fixture clears the global camera before each test
 * and puts it back afterwards, so checks given no camera see none. `block` builds each sprite and
 * keeps a reference to it in `_made`, so every sprite stays alive until the fixture ends. The
 * tests vary position, alpha tolerance, scale, offset, scroll and rotation, and then check the
 * geometry of the wall tile blocks.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsCamera.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/extras/tile/KsTileblock.h"
#include "engine/graphics/util/KsBitmapDataPool.h"
#include "engine/graphics/util/KsCollision.h"
#include "engine/math/KsRect.h"
#include "platform/geom/Rectangle.h"
#include "tests/engine/graphics/AnimationTestSupport.h"

using kestrel::KsCollision;
using kestrel::KsG;
using kestrel::KsSprite;
using platform::Ref;

namespace {

// The graphics calls take colours as signed ints, so ARGB literals above 0x7FFFFFFF, such as
// 0xFFFFFFFF, come out negative after the cast.
int collisionArgb(unsigned value) { return static_cast<int>(value); }

class CollisionTest : public animationtest::SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        // Saves the global camera and sets it to null, so the result of a check made without a
        // camera argument cannot depend on a camera set up by the base fixture or by another test.
        _camera = KsG::camera;
        KsG::camera = nullptr;
    }
    void TearDown() override {
        // Restores the saved camera before the base teardown runs, which undoes SetUp in reverse
        // order.
        KsG::camera = _camera;
        SpriteFixture::TearDown();
    }

    // A sprite of one colour at a position; `opaqueColumns` (when given) keeps only its left
    // columns visible.
    Ref<KsSprite> block(double x, double y, int width, int height, unsigned color = 0xFFFFFFFF,
                        int opaqueColumns = -1) {
        auto sprite = platform::create<KsSprite>(x, y);
        sprite->makeGraphic(width, height, collisionArgb(color), true);
        if (opaqueColumns >= 0) {
            // Clears every column from `opaqueColumns` rightward to fully transparent. For
            // example, width 10 with opaqueColumns 4 leaves only columns 0 to 3 visible.
            sprite->get_pixels()->fillRect(platform::Rectangle(opaqueColumns, 0, width, height), 0);
            // The pixels were edited directly, so the sprite is flagged dirty after the edit.
            sprite->dirty = true;
        }
        // Holds a reference to each sprite the helper makes, for as long as the fixture lives.
        _made.push_back(sprite);
        return sprite;
    }

private:
    Ref<kestrel::KsCamera> _camera;
    std::vector<Ref<KsSprite>> _made;
};

TEST_F(CollisionTest, BoxesMustShareAWholePixel) {
    struct Case {
        double bx, by;
        bool hit;
    };
    // a covers pixels 0 to 9 on both axes. At x 10, b only touches a's edge, so there is no hit.
    // At 9.5, b overlaps a by half a pixel, which is not enough. At (9, 9) and at (-9, -9), the
    // two boxes share exactly one corner pixel, and that is a hit.
    const Case cases[] = {{5, 5, true}, {10, 0, false}, {0, 10, false}, {9.5, 0, false},
                          {9, 9, true}, {-9, -9, true}, {20, 20, false}};
    auto a = block(0, 0, 10, 10);
    for (const auto& c : cases) {
        auto b = block(c.bx, c.by, 10, 10);
        EXPECT_EQ(KsCollision::pixelPerfectCheck(a, b), c.hit) << c.bx << ", " << c.by;
    }
}

TEST_F(CollisionTest, OnlyPixelsOpaqueInBothCount) {
    // a shows only its left 4 columns; b covers a's columns 6 to 9.
    auto a = block(0, 0, 10, 10, 0xFFFFFFFF, 4);
    auto b = block(6, 0, 10, 10);
    // a's opaque columns are 0 to 3 and b starts at 6, so the only shared pixels are transparent
    // in a.
    EXPECT_FALSE(KsCollision::pixelPerfectCheck(a, b));
    // With a tolerance of 0, fully transparent pixels also count, so the mere overlap of the boxes
    // is a hit.
    EXPECT_TRUE(KsCollision::pixelPerfectCheck(a, b, 0));
    b->setPosition(3, 0);
    // At x 3, b covers column 3, which is opaque in a.
    EXPECT_TRUE(KsCollision::pixelPerfectCheck(a, b));
}

TEST_F(CollisionTest, TheDefaultToleranceIsOneButTheHubAsksForFullOpacity) {
    auto faint = block(0, 0, 4, 4, 0x80FFFFFF);
    auto solid = block(2, 2, 4, 4);
    // The faint sprite's alpha of 0x80 (128) meets the default tolerance of 1.
    EXPECT_TRUE(KsCollision::pixelPerfectCheck(faint, solid));
    // The same pair fails through KsG::pixelPerfectOverlap, because alpha 128 is below full
    // opacity.
    EXPECT_FALSE(KsG::pixelPerfectOverlap(faint, solid));
    EXPECT_TRUE(KsG::pixelPerfectOverlap(solid, block(3, 3, 4, 4)));
}

TEST_F(CollisionTest, ScaleDoesNotCount) {
    auto a = block(0, 0, 4, 4);
    auto b = block(6, 0, 4, 4);
    b->scale->set(10, 10);
    // If the tenfold scale counted, b would reach a. Its unscaled pixels 6 to 9 do not meet a's
    // pixels 0 to 3.
    EXPECT_FALSE(KsCollision::pixelPerfectCheck(a, b));
}

TEST_F(CollisionTest, OffsetsAndScrollMoveTheFrames) {
    auto a = block(0, 0, 4, 4);
    auto b = block(10, 0, 4, 4);
    b->offset->set(8, 0);
    // The offset of 8 moves b's frame from x 10 to x 2, so it overlaps a's columns 2 and 3.
    EXPECT_TRUE(KsCollision::pixelPerfectCheck(a, b));
    auto camera = platform::make<kestrel::KsCamera>(0, 0, 100, 100, 1);
    camera->scroll->set(8, 0);
    b->offset->set(0, 0);
    a->scrollFactor->set(0, 0);
    // The camera scroll of 8 shifts b from 10 back to 2 while a, whose scroll factor is zero,
    // stays at 0. This gives the same overlap as the offset did, and shows that the camera passed
    // in is used.
    EXPECT_TRUE(KsCollision::pixelPerfectCheck(a, b, 1, camera));
}

TEST_F(CollisionTest, RotatedSpritesAreDrawnIntoPooledBitmaps) {
    // Clears the pool first, so the count checked below holds only the bitmaps taken by this
    // check.
    kestrel::KsBitmapDataPool::clear();
    // Two thin bars crossing at their centres once one of them is turned a quarter.
    auto upright = block(10, 0, 2, 20);
    auto lying = block(0, 9, 20, 2);
    upright->origin->set(1, 10);
    lying->origin->set(10, 1);
    lying->setPosition(20, 9);
    // Before the turn, the lying bar spans x 20 to 39, to the right of the upright bar's columns
    // 10 and 11.
    EXPECT_FALSE(KsCollision::pixelPerfectCheck(upright, lying));
    lying->set_angle(90);
    lying->setPosition(1, 0);
    // After the quarter turn about its origin, the lying bar stands upright over the same columns
    // as the other bar, so opaque pixels are shared.
    EXPECT_TRUE(KsCollision::pixelPerfectCheck(upright, lying));
    // One pooled bitmap for each of the two sprites drawn by the rotated path.
    EXPECT_EQ(kestrel::KsBitmapDataPool::length, 2);
    kestrel::KsBitmapDataPool::clear();
}

TEST_F(CollisionTest, PointChecksWeighTheSpritesAlpha) {
    auto sprite = block(10, 10, 4, 4);
    // The sprite covers 10 to 13 on both axes, so (11, 11) lands on an opaque pixel.
    EXPECT_TRUE(KsCollision::pixelPerfectPointCheck(11, 11, sprite, 255));
    // The frame as drawn carries the alpha already; the check weighs it once more.
    sprite->set_alpha(0.5);
    sprite->calcFrame(true);
    int drawn =
        static_cast<int>(static_cast<unsigned>(sprite->framePixels->getPixel32(1, 1)) >> 24);
    ASSERT_LT(drawn, 255);
    // The check uses the drawn alpha times 0.5, with integer division in the thresholds. For
    // example, if the frame stored 127, the weighed value 63.5 would pass at 63 and fail at 64.
    EXPECT_TRUE(KsCollision::pixelPerfectPointCheck(11, 11, sprite, drawn / 2));
    EXPECT_FALSE(KsCollision::pixelPerfectPointCheck(11, 11, sprite, drawn / 2 + 1));
    // x 9 lies left of the frame, so the box test already rejects it.
    EXPECT_FALSE(KsCollision::pixelPerfectPointCheck(9, 11, sprite));
    // The right edge passes the box test and reads the transparent pixel beyond the frame.
    EXPECT_FALSE(KsCollision::pixelPerfectPointCheck(14, 11, sprite, 1));
    // With a threshold of zero, the transparent pixel read past the frame is still accepted.
    EXPECT_TRUE(KsCollision::pixelPerfectPointCheck(14, 11, sprite, 0));
}

TEST_F(CollisionTest, CameraWallsSurroundTheView) {
    // Sets the global game size before the camera is built.
    KsG::width = 680;
    KsG::height = 512;
    auto camera = platform::make<kestrel::KsCamera>(10, 20, 100, 50, 1);
    struct Expected {
        double x, y, width, height;
    };
    // Each wall group must hold exactly four tile blocks, in the order left, right, top and
    // bottom, and each must be immovable and inactive.
    auto check = [](const Ref<kestrel::KsTypedGroup<kestrel::KsBasic>>& wall,
                    const std::vector<Expected>& blocks) {
        ASSERT_TRUE(wall);
        ASSERT_EQ(wall->length, 4);
        for (int i = 0; i < 4; ++i) {
            auto tile = wall->members.get(i).as<kestrel::KsTileblock>();
            ASSERT_TRUE(tile);
            EXPECT_EQ(tile->x, blocks[i].x) << i;
            EXPECT_EQ(tile->y, blocks[i].y) << i;
            EXPECT_EQ(tile->width, blocks[i].width) << i;
            EXPECT_EQ(tile->height, blocks[i].height) << i;
            EXPECT_TRUE(tile->immovable);
            EXPECT_FALSE(tile->active);
        }
    };
    // The camera is at (10, 20) and 100 by 50, and the thickness is 5. With the second argument
    // true, the walls sit outside the view: left at 10-5=5, right at 10+100=110, top at 20-5=15,
    // bottom at 20+50=70. The top and bottom walls are 100+2*5=110 wide, and the side walls run
    // from 25 with height 50-2*5=40.
    check(KsCollision::createCameraWall(camera, true, 5),
          {{5, 25, 5, 40}, {110, 25, 5, 40}, {5, 15, 110, 5}, {5, 70, 110, 5}});
    auto bounds = KsG::worldBounds;
    // Saves the world bounds and swaps in a fresh rectangle, so the update made by the fourth
    // argument can be read and then undone.
    KsG::worldBounds = kestrel::KsRect::get();
    // With false, the walls sit inside the view: right at 110-5=105 and bottom at 70-5=65. The
    // side walls keep y 25 and height 40.
    check(KsCollision::createCameraWall(camera, false, 5, true),
          {{10, 25, 5, 40}, {105, 25, 5, 40}, {10, 20, 100, 5}, {10, 65, 100, 5}});
    EXPECT_EQ(KsG::worldBounds->x, 10);
    EXPECT_EQ(KsG::worldBounds->width, 100);
    KsG::worldBounds = bounds;
}

}  // namespace
