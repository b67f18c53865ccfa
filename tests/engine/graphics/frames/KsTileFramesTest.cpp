/*
 * Tests building tile grids: from a graphic with a tile size and an optional region and spacing,
 * from a spaced copy of a bitmap, from an atlas frame, from a list of existing frames, and from
 * atlas frames that share a name prefix. It also tests the shared image frame of a graphic.
 * Several tests expect an equal request to return the same object, so the grids are cached and
 * found again by graphic, tile size, region and spacing. Every graphic comes from the fixture's
 * cachedGraphic under its own name.
 */
#include "engine/graphics/frames/KsTileFrames.h"

#include <gtest/gtest.h>

#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsImageFrame.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "tests/engine/graphics/GraphicsTestSupport.h"

using kestrel::KsFrame;
using kestrel::KsFrameCollectionType;
using kestrel::KsFramesCollection;
using kestrel::KsGraphic;
using kestrel::KsImageFrame;
using kestrel::KsPoint;
using kestrel::KsRect;
using kestrel::KsTileFrames;
using platform::Ref;

namespace {

using KsTileFramesTest = graphicstest::CacheFixture;

// ASSERT_TRUE returns only from this helper, so a null rectangle stops these field checks while
// the calling test goes on.
void expectRect(const Ref<KsRect>& rect, double x, double y, double w, double h) {
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->x, x);
    EXPECT_EQ(rect->y, y);
    EXPECT_EQ(rect->width, w);
    EXPECT_EQ(rect->height, h);
}

// With 16 x 16 tiles, the cases give: 64 x 32 as 2 rows by 4, so frame 5 sits at row 1, column 1,
// or (16, 16). 70 x 34 with spacing 2 steps by 18, giving 4 * 16 + 3 * 2 = 70 across. A zero-sized
// region from x 16 spans the remaining 48 for 3 columns. A 32 x 16 region at (8, 8) gives 1 by 2.
// An 8 x 8 sheet holds no tile at all.
TEST_F(KsTileFramesTest, GridsFromSheetsWithSpacingAndRegions) {
    struct Case {
        int sheetW, sheetH;
        double spaceX, spaceY;
        double regionX, regionY, regionW, regionH;
        bool withRegion;
        int rows, cols;
        int probe;
        double probeX, probeY;
    };
    const Case cases[] = {
        {64, 32, 0, 0, 0, 0, 0, 0, false, 2, 4, 5, 16, 16},
        {70, 34, 2, 2, 0, 0, 0, 0, false, 2, 4, 1, 18, 0},
        {64, 32, 0, 0, 16, 0, 0, 0, true, 2, 3, 0, 16, 0},
        {64, 64, 0, 0, 8, 8, 32, 16, true, 1, 2, 1, 24, 8},
        {8, 8, 0, 0, 0, 0, 0, 0, false, 0, 0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        // The case's index goes into the cache name, so each case gets its own graphic.
        Ref<KsGraphic> graphic =
            cachedGraphic("sheet" + std::to_string(&c - cases), c.sheetW, c.sheetH);
        Ref<KsRect> region =
            c.withRegion ? KsRect::get(c.regionX, c.regionY, c.regionW, c.regionH) : nullptr;
        Ref<KsTileFrames> tiles = KsTileFrames::fromGraphic(graphic, KsPoint::get(16, 16), region,
                                                            KsPoint::get(c.spaceX, c.spaceY));
        EXPECT_EQ(tiles->numRows, c.rows) << (&c - cases);
        EXPECT_EQ(tiles->numCols, c.cols) << (&c - cases);
        EXPECT_EQ(tiles->get_numFrames(), c.rows * c.cols);
        if (c.probe >= 0) {
            expectRect(tiles->frames[c.probe]->frame, c.probeX, c.probeY, 16, 16);
            // In these grids each frame's tile id equals its index in frames.
            EXPECT_EQ(tiles->frames[c.probe]->tileID, c.probe);
        }
    }
}

// A region covering the whole sheet and zero spacing count as the defaults, so they return the
// cached grid. A spacing of 1 makes a different grid.
TEST_F(KsTileFramesTest, EqualGridsAreSharedAndDifferentSpacingIsNot) {
    Ref<KsGraphic> graphic = cachedGraphic("sheet", 64, 32);
    Ref<KsTileFrames> first = KsTileFrames::fromGraphic(graphic, KsPoint::get(16, 16));
    EXPECT_EQ(KsTileFrames::fromGraphic(graphic, KsPoint::get(16, 16), KsRect::get(0, 0, 64, 32),
                                        KsPoint::get(0, 0)),
              first);
    EXPECT_NE(KsTileFrames::fromGraphic(graphic, KsPoint::get(16, 16), nullptr, KsPoint::get(1, 1)),
              first);
}

// fromBitmapWithSpacings caches a spaced copy of the sheet under a key naming the frame size and
// spacing, and that copy is the grid's parent. In the 32 x 16 sheet the second frame starts at 16
// + 2 = 18, and its picture begins with original sheet pixel (16, 0).
TEST_F(KsTileFramesTest, SpacedCopiesAreCachedUnderTheirSpacingKey) {
    Ref<KsGraphic> graphic = cachedGraphic("sheet", 32, 16);
    Ref<KsTileFrames> spaced = KsTileFrames::fromBitmapWithSpacings(
        platform::Dynamic(graphic), KsPoint::get(16, 16), KsPoint::get(2, 2));
    ASSERT_TRUE(spaced);
    Ref<KsGraphic> copy = kestrel::KsG::bitmap->get("sheet_FrameSize:16_16_Spacing:2_2");
    ASSERT_TRUE(copy);
    EXPECT_EQ(spaced->parent, copy.get());
    EXPECT_EQ(spaced->get_numFrames(), 2);
    EXPECT_EQ(spaced->frames[1]->frame->x, 18);
    EXPECT_EQ(spaced->frames[1]->getBitmap()->getPixel32(0, 0), pixelAt(16, 0));
    EXPECT_EQ(KsTileFrames::fromBitmapWithSpacings(platform::Dynamic(graphic), KsPoint::get(16, 16),
                                                   KsPoint::get(2, 2)),
              spaced);
}

// The region object passed in is filled out to the rest of the sheet, from 16 to 64 across and the
// full 32 down. A second request with a new zero-sized rectangle gets a different grid, so an
// equal zero-sized request does not find the first one.
TEST_F(KsTileFramesTest, AZeroSizedRegionIsCompletedAfterTheLookup) {
    Ref<KsGraphic> graphic = cachedGraphic("sheet", 64, 32);
    Ref<KsRect> region = KsRect::get(16, 0, 0, 0);
    Ref<KsTileFrames> first = KsTileFrames::fromGraphic(graphic, KsPoint::get(16, 16), region);
    expectRect(region, 16, 0, 48, 32);
    EXPECT_NE(KsTileFrames::fromGraphic(graphic, KsPoint::get(16, 16), KsRect::get(16, 0, 0, 0)),
              first);
}

// A graphic has one image frame, which get_imageFrame also returns. It covers the full 20 x 12,
// and a null graphic gives nullptr. A zero-sized region at (4, 2) is filled out to 20 - 4 = 16 by
// 12 - 2 = 10. fromFrame on that frame returns the same image frame.
TEST_F(KsTileFramesTest, ImageFrameOfAGraphicIsShared) {
    Ref<KsGraphic> graphic = cachedGraphic("hero", 20, 12);
    Ref<KsImageFrame> image = KsImageFrame::fromGraphic(graphic);
    EXPECT_EQ(KsImageFrame::fromGraphic(graphic), image);
    EXPECT_EQ(graphic->get_imageFrame(), image);
    EXPECT_EQ(image->frame->sourceSize->x, 20);
    EXPECT_EQ(image->frame->sourceSize->y, 12);
    EXPECT_EQ(KsImageFrame::fromGraphic(nullptr), nullptr);

    Ref<KsRect> region = KsRect::get(4, 2, 0, 0);
    Ref<KsImageFrame> part = KsImageFrame::fromGraphic(graphic, region);
    expectRect(part->frame->frame, 4, 2, 16, 10);
    EXPECT_EQ(KsImageFrame::fromFrame(part->frame), part);
}

// The 32 x 32 frame at (100, 0) is cut into four 16 x 16 tiles in row order, each at sheet
// coordinates. A second request returns the cached grid.
TEST_F(KsTileFramesTest, AtlasFrameIsCutIntoTilesOfItsPicture) {
    Ref<KsGraphic> graphic = cachedGraphic("atlas", 140, 40);
    auto atlas = platform::make<KsFramesCollection>(graphic.get(), KsFrameCollectionType::ATLAS());
    Ref<KsFrame> whole = atlas->addAtlasFrame(KsRect::get(100, 0, 32, 32), KsPoint::get(32, 32),
                                              KsPoint::get(0, 0), std::string("whole"));
    Ref<KsTileFrames> tiles = KsTileFrames::fromFrame(whole, KsPoint::get(16, 16));
    ASSERT_EQ(tiles->get_numFrames(), 4);
    expectRect(tiles->frames[0]->frame, 100, 0, 16, 16);
    expectRect(tiles->frames[1]->frame, 116, 0, 16, 16);
    expectRect(tiles->frames[2]->frame, 100, 16, 16, 16);
    expectRect(tiles->frames[3]->frame, 116, 16, 16, 16);
    EXPECT_EQ(KsTileFrames::fromFrame(whole, KsPoint::get(16, 16)), tiles);

    // Trimmed to the right half of its picture: the left tiles have no pixels.
    Ref<KsFrame> half = atlas->addAtlasFrame(KsRect::get(0, 0, 16, 32), KsPoint::get(32, 32),
                                             KsPoint::get(16, 0), std::string("half"));
    // The half frame stores only the right half, offset by 16. The left-column tiles (0 and 2)
    // become EMPTY frames with no tile but keep a 16-wide source size. The right-column tiles map
    // to the stored rectangle at (0, 0) and (0, 16).
    Ref<KsTileFrames> halfTiles = KsTileFrames::fromFrame(half, KsPoint::get(16, 16));
    ASSERT_EQ(halfTiles->get_numFrames(), 4);
    EXPECT_EQ(halfTiles->frames[0]->tileID, -1);
    EXPECT_EQ(halfTiles->frames[0]->type, kestrel::KsFrameType::EMPTY);
    EXPECT_EQ(halfTiles->frames[0]->sourceSize->x, 16);
    expectRect(halfTiles->frames[1]->frame, 0, 0, 16, 16);
    expectRect(halfTiles->frames[3]->frame, 0, 16, 16, 16);
}

// fromFrames refuses an empty list, frames from two graphics, and frames of two tile sizes.
// Otherwise it makes one row of the frames in the order given.
TEST_F(KsTileFramesTest, RowsOfExistingFramesNeedOneGraphicAndOneSize) {
    Ref<KsGraphic> a = cachedGraphic("a", 32, 16);
    Ref<KsGraphic> b = cachedGraphic("b", 32, 16);
    Ref<KsTileFrames> tilesA = KsTileFrames::fromGraphic(a, KsPoint::get(16, 16));
    Ref<KsTileFrames> tilesB = KsTileFrames::fromGraphic(b, KsPoint::get(16, 16));
    Ref<KsTileFrames> smallA = KsTileFrames::fromGraphic(a, KsPoint::get(8, 8));
    EXPECT_EQ(KsTileFrames::fromFrames({}), nullptr);
    EXPECT_EQ(KsTileFrames::fromFrames({tilesA->frames[0], tilesB->frames[0]}), nullptr);
    EXPECT_EQ(KsTileFrames::fromFrames({tilesA->frames[0], smallA->frames[0]}), nullptr);
    Ref<KsTileFrames> row = KsTileFrames::fromFrames({tilesA->frames[1], tilesA->frames[0]});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->frames[0], tilesA->frames[1]);
    EXPECT_EQ(row->numCols, 2);
    EXPECT_EQ(row->numRows, 1);
}

// Only names starting with run are taken, and they are ordered by the number after the prefix: 1,
// 2, 10, not the text order 1, 10, 2. A prefix with no match gives nullptr.
TEST_F(KsTileFramesTest, PrefixedAtlasFramesAreOrderedByNumber) {
    Ref<KsGraphic> graphic = cachedGraphic("atlas", 64, 16);
    auto atlas = platform::make<KsFramesCollection>(graphic.get(), KsFrameCollectionType::ATLAS());
    int x = 0;
    for (const char* name : {"run10.png", "walk1.png", "run2.png", "run1.png"}) {
        atlas->addAtlasFrame(KsRect::get(x, 0, 16, 16), KsPoint::get(16, 16), KsPoint::get(0, 0),
                             std::string(name));
        x += 16;
    }
    Ref<KsTileFrames> run = KsTileFrames::fromAtlasByPrefix(atlas, "run");
    ASSERT_TRUE(run);
    ASSERT_EQ(run->get_numFrames(), 3);
    EXPECT_EQ(run->frames[0]->name, "run1.png");
    EXPECT_EQ(run->frames[1]->name, "run2.png");
    EXPECT_EQ(run->frames[2]->name, "run10.png");
    EXPECT_EQ(KsTileFrames::fromAtlasByPrefix(atlas, "jump"), nullptr);
}

}  // namespace
