/*
 * Tests single frames cut from a 40 x 40 cached sheet: how a trimmed or turned frame paints into a
 * picture of its full source size, how that picture and its mirror images are kept until
 * destroyBitmaps or destroy, how paintOnBitmap reuses a target, and how the frame matrix is
 * prepared. Each test gets a fresh graphic and a user-kind collection from the fixture. atlasFrame
 * passes a stored rectangle, a source size and an offset to addAtlasFrame with no name. Expected
 * colours come from pixelAt, which the comparisons treat as the sheet's colour at a sheet
 * coordinate.
 */
#include "engine/graphics/frames/KsFrame.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsEmptyFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/graphics/frames/KsRotatedFrame.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "tests/engine/graphics/GraphicsTestSupport.h"

using kestrel::KsFrame;
using kestrel::KsFramesCollection;
using kestrel::KsGraphic;
using kestrel::KsMatrix;
using kestrel::KsPoint;
using kestrel::KsRect;
using platform::BitmapData;
using platform::Ref;

namespace {

class KsFrameTest : public graphicstest::CacheFixture {
protected:
    void SetUp() override {
        CacheFixture::SetUp();
        graphic = cachedGraphic("sheet", 40, 40);
        collection = platform::make<KsFramesCollection>(
            graphic.get(), kestrel::KsFrameCollectionType::USER("test"));
    }
    // The angle defaults to 0, which gives a regular frame. The name is std::nullopt, so the
    // frames made here are unnamed and never collide by name.
    Ref<KsFrame> atlasFrame(double x, double y, double w, double h, double sourceW, double sourceH,
                            double offsetX, double offsetY, int angle = 0) {
        return collection->addAtlasFrame(KsRect::get(x, y, w, h), KsPoint::get(sourceW, sourceH),
                                         KsPoint::get(offsetX, offsetY), std::nullopt, angle);
    }
    Ref<KsGraphic> graphic;
    Ref<KsFramesCollection> collection;
};

// A 10 x 10 rectangle stored at (5, 5) with offset (5, 5) inside a 20 x 20 source covers picture
// pixels 5 to 14 on each axis, each holding the sheet pixel of the same coordinate, while the rest
// stays transparent.
TEST_F(KsFrameTest, TrimmedFramePaintsAtItsOffsetOnATransparentPicture) {
    Ref<KsFrame> frame = atlasFrame(5, 5, 10, 10, 20, 20, 5, 5);
    Ref<BitmapData> picture = frame->getBitmap();
    ASSERT_EQ(picture->get_width(), 20);
    ASSERT_EQ(picture->get_height(), 20);
    EXPECT_EQ(picture->getPixel32(5, 5), pixelAt(5, 5));
    EXPECT_EQ(picture->getPixel32(14, 14), pixelAt(14, 14));
    // (4, 5) is one pixel left of the offset and (15, 15) is one past 5 + 10, so both fall outside
    // the painted area.
    EXPECT_EQ(picture->getPixel32(4, 5), 0);
    EXPECT_EQ(picture->getPixel32(15, 15), 0);
    // A second getBitmap returns the kept picture, not a new one. After destroyBitmaps disposes
    // it, the next call must build a fresh bitmap.
    EXPECT_EQ(frame->getBitmap(), picture);
    frame->destroyBitmaps();
    EXPECT_TRUE(picture->isDisposed());
    EXPECT_NE(frame->getBitmap(), picture);
}

// A 20 x 20 target matches the source size, so it is painted in place and returned. It was filled
// with -1, so a 0 at (0, 0) shows that the area outside the trimmed rectangle is cleared first.
TEST_F(KsFrameTest, PaintingReusesABitmapOfTheRightSizeOnly) {
    Ref<KsFrame> frame = atlasFrame(5, 5, 10, 10, 20, 20, 5, 5);
    auto full = platform::make<BitmapData>(20, 20, true, -1);
    EXPECT_EQ(frame->paintOnBitmap(full), full);
    EXPECT_EQ(full->getPixel32(0, 0), 0);

    // A 10 x 10 target is too small: it is disposed and a new 20 x 20 bitmap comes back in its
    // place.
    auto small = platform::make<BitmapData>(10, 10, true, -1);
    Ref<BitmapData> painted = frame->paintOnBitmap(small);
    EXPECT_NE(painted, small);
    EXPECT_TRUE(small->isDisposed());
    EXPECT_EQ(painted->get_width(), 20);
}

// The 3 x 1 row mirrored horizontally reads its pixels in reverse order. The second call returns
// the same bitmap, so the mirror is kept.
TEST_F(KsFrameTest, MirrorImagesFlipThePicture) {
    Ref<KsFrame> row = atlasFrame(0, 0, 3, 1, 3, 1, 0, 0);
    Ref<BitmapData> flipped = row->getHReversedBitmap();
    EXPECT_EQ(flipped->getPixel32(0, 0), pixelAt(2, 0));
    EXPECT_EQ(flipped->getPixel32(1, 0), pixelAt(1, 0));
    EXPECT_EQ(flipped->getPixel32(2, 0), pixelAt(0, 0));
    EXPECT_EQ(row->getHReversedBitmap(), flipped);

    // For a 1 x 2 column a horizontal flip changes nothing, so the HV and V versions both swap its
    // two rows.
    Ref<KsFrame> column = atlasFrame(0, 0, 1, 2, 1, 2, 0, 0);
    EXPECT_EQ(column->getHVReversedBitmap()->getPixel32(0, 0), pixelAt(0, 1));
    EXPECT_EQ(column->getHVReversedBitmap()->getPixel32(0, 1), pixelAt(0, 0));
    EXPECT_EQ(column->getVReversedBitmap()->getPixel32(0, 0), pixelAt(0, 1));
}

// The stored 10 x 20 rectangle is turned by 90 into a 20 x 10 picture with type ROTATED.
TEST_F(KsFrameTest, RotatedFramePaintsItsTurnedRectangleAtFullSize) {
    Ref<KsFrame> frame = atlasFrame(0, 0, 10, 20, 20, 10, 0, 0, kestrel::KsFrameAngle::ANGLE_90);
    ASSERT_EQ(frame->type, kestrel::KsFrameType::ROTATED);
    Ref<BitmapData> picture = frame->getBitmap();
    ASSERT_EQ(picture->get_width(), 20);
    ASSERT_EQ(picture->get_height(), 10);
    // Every picture pixel comes from the stored rectangle (opaque), corners map to corners.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) ASSERT_NE(picture->getPixel32(x, y), 0) << x << "," << y;
    }
    // Both corner lists are sorted before comparing, so the test fixes only that the four picture
    // corners come from the four stored corners, not which corner lands where.
    std::vector<int> corners = {picture->getPixel32(0, 0), picture->getPixel32(19, 0),
                                picture->getPixel32(0, 9), picture->getPixel32(19, 9)};
    std::vector<int> storedCorners = {pixelAt(0, 0), pixelAt(9, 0), pixelAt(0, 19), pixelAt(9, 19)};
    std::sort(corners.begin(), corners.end());
    std::sort(storedCorners.begin(), storedCorners.end());
    EXPECT_EQ(corners, storedCorners);
}

// Each case starts from 1, 0, 0, 1, 2, 3. A plain KsFrame leaves all six values alone. A frame
// turned by 90 expects 0, 1, -1, 0 with the last two becoming -3, 2, and -90 expects 0, -1, 1, 0
// with 3, -2.
TEST_F(KsFrameTest, FrameMatrixTurnsOnlyForRotatedFrames) {
    struct Case {
        int angle;
        double a, b, c, d, tx, ty;
    };
    for (const Case& c :
         {Case{0, 1, 0, 0, 1, 2, 3}, Case{90, 0, 1, -1, 0, -3, 2}, Case{-90, 0, -1, 1, 0, 3, -2}}) {
        Ref<KsFrame> frame =
            c.angle == 0
                ? platform::make<KsFrame>(graphic.get())
                : Ref<KsFrame>(platform::make<kestrel::KsRotatedFrame>(graphic.get(), c.angle));
        auto matrix = platform::make<KsMatrix>(1, 0, 0, 1, 2, 3);
        // prepareFrameMatrix changes the matrix it is given and returns that same object.
        EXPECT_EQ(frame->prepareFrameMatrix(matrix), matrix);
        EXPECT_EQ(matrix->a, c.a) << c.angle;
        EXPECT_EQ(matrix->b, c.b) << c.angle;
        EXPECT_EQ(matrix->c, c.c) << c.angle;
        EXPECT_EQ(matrix->d, c.d) << c.angle;
        EXPECT_EQ(matrix->tx, c.tx) << c.angle;
        EXPECT_EQ(matrix->ty, c.ty) << c.angle;
    }
}

// An empty 4 x 3 frame paints a fully transparent picture. Its mirror accessors return that same
// bitmap, and a 4 x 3 target filled with -1 is reused and cleared to 0.
TEST_F(KsFrameTest, EmptyFrameIsATransparentPictureThatMirrorsToItself) {
    Ref<KsFrame> frame = collection->addEmptyFrame(KsRect::get(0, 0, 4, 3));
    Ref<BitmapData> picture = frame->getBitmap();
    EXPECT_EQ(picture->get_width(), 4);
    EXPECT_EQ(picture->getPixel32(1, 1), 0);
    EXPECT_EQ(frame->getHReversedBitmap(), picture);
    EXPECT_EQ(frame->getHVReversedBitmap(), picture);
    auto reused = platform::make<BitmapData>(4, 3, true, -1);
    EXPECT_EQ(frame->paintOnBitmap(reused), reused);
    EXPECT_EQ(reused->getPixel32(0, 0), 0);
}

TEST_F(KsFrameTest, TextFormShowsTheName) {
    Ref<KsFrame> frame = platform::make<KsFrame>(graphic.get());
    // A frame with no name prints the word null in its name slot.
    EXPECT_EQ(frame->toString(), "(name: null)");
    frame->name = "walk0";
    EXPECT_EQ(frame->toString(), "(name: walk0)");
}

// destroy returns the sourceSize point to its pool, drops sourceSize, the stored rectangle and the
// parent, and disposes the kept picture.
TEST_F(KsFrameTest, DestroyDropsEverythingAndReturnsPoints) {
    Ref<KsFrame> frame = atlasFrame(0, 0, 4, 4, 4, 4, 0, 0);
    Ref<KsPoint> size = frame->sourceSize;
    Ref<BitmapData> picture = frame->getBitmap();
    frame->destroy();
    EXPECT_TRUE(size->_inPool);
    EXPECT_FALSE(frame->sourceSize);
    EXPECT_FALSE(frame->frame);
    EXPECT_EQ(frame->parent, nullptr);
    EXPECT_TRUE(picture->isDisposed());
}

}  // namespace
