/*
 * Checks how KsBarFrames slices a graphic region or an atlas frame into a series of fill frames
 * for each KsBarFillDirection. The tests cover frames that grow or shrink step by step, each
 * keeping the whole region's size as its source size and placed at its own position. Asking again
 * for the same source, direction and count returns the cached collection. They also cover widening
 * a zero-width region, truncated sizes inside a frame, switching direction, and copying the region
 * out as a bitmap.
 */
#include "engine/graphics/frames/KsBarFrames.h"

#include <gtest/gtest.h>

#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "tests/engine/graphics/GraphicsTestSupport.h"

using kestrel::KsBarFillDirection;
using kestrel::KsBarFrames;
using kestrel::KsFrame;
using kestrel::KsFrameCollectionType;
using kestrel::KsFramesCollection;
using kestrel::KsGraphic;
using kestrel::KsPoint;
using kestrel::KsRect;
using platform::Ref;

namespace {

using KsBarFramesTest = graphicstest::CacheFixture;

TEST_F(KsBarFramesTest, FillsOfARegionByDirection) {
    struct Case {
        KsBarFillDirection direction;
        double x, y, w, h;  // first of four frames
        double lastW;
    };
    // On a 100 x 10 bar split in 4, frame i fills (i + 1) / 4 of the length. Inside-out centres
    // its first 25 at x 37.5. Outside-in instead shrinks from 75 at x 12.5 down to 0. The vertical
    // directions cut the height of 10 into steps of 2.5.
    const Case cases[] = {
        {KsBarFillDirection::LEFT_TO_RIGHT, 0, 0, 25, 10, 100},
        {KsBarFillDirection::RIGHT_TO_LEFT, 75, 0, 25, 10, 100},
        {KsBarFillDirection::HORIZONTAL_INSIDE_OUT, 37.5, 0, 25, 10, 100},
        {KsBarFillDirection::HORIZONTAL_OUTSIDE_IN, 12.5, 0, 75, 10, 0},
        {KsBarFillDirection::TOP_TO_BOTTOM, 0, 0, 100, 2.5, 100},
        {KsBarFillDirection::BOTTOM_TO_TOP, 0, 7.5, 100, 2.5, 100},
    };
    Ref<KsGraphic> graphic = cachedGraphic("bar", 100, 10);
    for (const Case& c : cases) {
        Ref<KsBarFrames> bar = KsBarFrames::fromGraphic(graphic, c.direction, 4);
        ASSERT_EQ(bar->get_numFrames(), 4);
        Ref<KsFrame> first = bar->frames[0];
        EXPECT_TRUE(first->frame->equals(KsRect::weak(c.x, c.y, c.w, c.h)))
            << first->frame->toString();
        // The offset equals the frame's position within the bar region, whose top-left here is the
        // graphic's origin.
        EXPECT_EQ(first->offset->x, c.x);
        EXPECT_EQ(first->offset->y, c.y);
        EXPECT_EQ(first->sourceSize->x, 100);
        EXPECT_EQ(first->sourceSize->y, 10);
        EXPECT_EQ(bar->frames[3]->frame->width, c.lastW);
    }
    Ref<KsBarFrames> leftToRight =
        KsBarFrames::fromGraphic(graphic, KsBarFillDirection::LEFT_TO_RIGHT, 4);
    EXPECT_EQ(leftToRight->frames[1]->frame->width, 50);
    EXPECT_EQ(leftToRight->frames[2]->frame->width, 75);
}

TEST_F(KsBarFramesTest, AZeroWidthRegionReachesTheRightEdge) {
    Ref<KsGraphic> graphic = cachedGraphic("bar", 100, 10);
    // A width of 0 is widened to reach the graphic's right edge, 100 - 30 = 70, and the rectangle
    // that was passed in is itself changed.
    Ref<KsRect> region = KsRect::get(30, 0, 0, 10);
    Ref<KsBarFrames> bar =
        KsBarFrames::fromGraphic(graphic, KsBarFillDirection::LEFT_TO_RIGHT, 2, region);
    EXPECT_EQ(region->width, 70);
    EXPECT_TRUE(bar->frames[1]->frame->equals(KsRect::weak(30, 0, 70, 10)));
    // With two frames, the first fill is half of 70.
    EXPECT_TRUE(bar->frames[0]->frame->equals(KsRect::weak(30, 0, 35, 10)));
}

TEST_F(KsBarFramesTest, FillsOfAFrameAreTruncated) {
    Ref<KsGraphic> graphic = cachedGraphic("atlas", 64, 16);
    auto atlas = platform::make<KsFramesCollection>(graphic.get(), KsFrameCollectionType::ATLAS());
    Ref<KsFrame> frame = atlas->addAtlasFrame(KsRect::get(20, 0, 10, 4), KsPoint::get(10, 4),
                                              KsPoint::get(0, 0), std::string("bar"));
    // For a 10-wide frame in 3 steps, 10/3 and 20/3 are cut down to 3 and 6 rather than rounded,
    // and the last step reaches 10.
    Ref<KsBarFrames> bar = KsBarFrames::fromFrame(frame, KsBarFillDirection::LEFT_TO_RIGHT, 3);
    ASSERT_EQ(bar->get_numFrames(), 3);
    EXPECT_TRUE(bar->frames[0]->frame->equals(KsRect::weak(20, 0, 3, 4)));
    EXPECT_EQ(bar->frames[1]->frame->width, 6);
    EXPECT_EQ(bar->frames[2]->frame->width, 10);
    // The bar uses the frame's own rectangle as its region, and the same frame, direction and
    // count return the cached collection.
    EXPECT_EQ(bar->region, frame->frame);
    EXPECT_EQ(KsBarFrames::fromFrame(frame, KsBarFillDirection::LEFT_TO_RIGHT, 3), bar);

    // Outside-in ends with nothing to show: an empty frame keeps the count.
    Ref<KsBarFrames> shrinking =
        KsBarFrames::fromFrame(frame, KsBarFillDirection::VERTICAL_OUTSIDE_IN, 2);
    // The empty last frame still carries the frame's source width of 10.
    EXPECT_EQ(shrinking->frames[1]->type, kestrel::KsFrameType::EMPTY);
    EXPECT_EQ(shrinking->frames[1]->sourceSize->x, 10);
}

TEST_F(KsBarFramesTest, ChangingDirectionKeepsTheFrameCount) {
    Ref<KsGraphic> graphic = cachedGraphic("bar", 100, 10);
    Ref<KsBarFrames> bar = KsBarFrames::fromGraphic(graphic, KsBarFillDirection::LEFT_TO_RIGHT, 5);
    // The same direction returns the collection itself. Another direction gives a new collection
    // with the same count, and switching back finds the first one again.
    EXPECT_EQ(bar->changeType(KsBarFillDirection::LEFT_TO_RIGHT), bar);
    Ref<KsBarFrames> other = bar->changeType(KsBarFillDirection::RIGHT_TO_LEFT);
    EXPECT_NE(other, bar);
    EXPECT_EQ(other->barType, KsBarFillDirection::RIGHT_TO_LEFT);
    EXPECT_EQ(other->get_numFrames(), 5);
    EXPECT_EQ(other->changeType(KsBarFillDirection::LEFT_TO_RIGHT), bar);
    // A count of 0 yields a collection with no frames.
    EXPECT_EQ(
        KsBarFrames::fromGraphic(graphic, KsBarFillDirection::LEFT_TO_RIGHT, 0)->get_numFrames(),
        0);
}

TEST_F(KsBarFramesTest, FilledBitmapOfARegionIsThatPartOfTheGraphic) {
    Ref<KsGraphic> graphic = cachedGraphic("bar", 100, 10);
    Ref<KsBarFrames> bar = KsBarFrames::fromGraphic(graphic, KsBarFillDirection::LEFT_TO_RIGHT, 2,
                                                    KsRect::get(10, 2, 20, 5));
    // The filled bitmap is a 20 x 5 copy of the region at (10, 2), so its corner (19, 4) matches
    // graphic pixel (29, 6).
    Ref<platform::BitmapData> filled = bar->getFilledBitmap();
    EXPECT_EQ(filled->get_width(), 20);
    EXPECT_EQ(filled->get_height(), 5);
    EXPECT_EQ(filled->getPixel32(0, 0), pixelAt(10, 2));
    EXPECT_EQ(filled->getPixel32(19, 4), pixelAt(29, 6));
}

}  // namespace
