/*
 * Tests that tile rectangles get ids 0, 1, 2 in the order they are added. It also tests that
 * rebuildFromOld makes a sheet over a new surface that holds the same rectangles and centres under
 * the same ids, leaving the old sheet's tileOrder empty.
 */
#include "engine/graphics/tile/KsTilesheet.h"

#include <gtest/gtest.h>

#include "platform/display/list/BitmapData.h"

using kestrel::KsTilesheet;
using platform::BitmapData;
using platform::Point;
using platform::Rectangle;
using platform::Ref;

namespace {

TEST(KsTilesheetTest, TilesAreNumberedInOrderAndRebuiltWithTheSameIds) {
    auto sheet = platform::make<KsTilesheet>(platform::make<BitmapData>(64, 64, true, 0));
    const Rectangle rects[] = {{0, 0, 16, 16}, {16, 0, 8, 8}, {0, 32, 32, 10}};
    for (int i = 0; i < 3; ++i) {
        // The centre is given relative to the tile, at half its width and height, so a 16 x 16
        // tile has (8, 8).
        Point center(0.5 * rects[i].width, 0.5 * rects[i].height);
        EXPECT_EQ(sheet->addTileRect(rects[i], &center), i);
    }
    ASSERT_EQ(sheet->tileOrder.size(), 3u);
    EXPECT_TRUE(sheet->tileOrder[2]->equals(rects[2]));

    auto surface = platform::make<BitmapData>(64, 64, true, -1);
    Ref<KsTilesheet> rebuilt = KsTilesheet::rebuildFromOld(sheet, surface);
    EXPECT_EQ(rebuilt->get_bitmapData(), surface);
    ASSERT_EQ(rebuilt->tileOrder.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(rebuilt->tileOrder[i]->equals(rects[i])) << i;
        EXPECT_TRUE(rebuilt->getTileRect(i).equals(rects[i])) << i;
        EXPECT_EQ(rebuilt->getTileCenter(i).x, 0.5 * rects[i].width) << i;
        EXPECT_EQ(rebuilt->getTileCenter(i).y, 0.5 * rects[i].height) << i;
    }
    // Rebuilding empties the old sheet's tileOrder.
    EXPECT_TRUE(sheet->tileOrder.empty());
}

}  // namespace
