/*
 * Checks how loading a map turns solid cells into auto-tile values. Each test builds a small map
 * and compares the stored cell values with worked tables. The cases cover the AUTO, ALT and OFF
 * modes, negative and very large values, and the two built-in sheet classes used as a map's
 * graphic, whose tile size and tile records the loader derives.
 */
#include <string>
#include <vector>

#include "TileTestSupport.h"
#include "engine/extras/tile/GraphicAuto.h"
#include "platform/runtime/ClassInfo.h"

namespace {

using kestrel::KsTilemapAutoTiling;

class AutoTiling : public tiletest::TileWorld {};

TEST_F(AutoTiling, SolidCellsTakeTheirNeighbourBitsPlusOne) {
    struct Case {
        const char* name;
        const char* map;
        KsTilemapAutoTiling mode;
        std::vector<int> cells;
    };
    const auto AUTO = KsTilemapAutoTiling::AUTO;
    const auto ALT = KsTilemapAutoTiling::ALT;
    // In AUTO a solid cell becomes 1, plus 1 for a solid cell above, 2 right, 4 below and 8 left,
    // with the map's edge counting as solid; empty cells stay 0. Example: in the open top-left
    // case, cell 1 lacks its left bit, so 1 + 2 + 4 + 1 = 8.
    const Case cases[] = {
        {"single cell: all edges", "1", AUTO, {16}},
        {"full 3 x 3", "1,1,1\n1,1,1\n1,1,1", AUTO, {16, 16, 16, 16, 16, 16, 16, 16, 16}},
        {"full 3 x 3 alt: no open corner",
         "1,1,1\n1,1,1\n1,1,1",
         ALT,
         {16, 16, 16, 16, 16, 16, 16, 16, 16}},
        {"open top-left", "0,1,1\n1,1,1\n1,1,1", AUTO, {0, 8, 16, 15, 16, 16, 16, 16, 16}},
        {"open top-left alt", "0,1,1\n1,1,1\n1,1,1", ALT, {0, 8, 16, 15, 3, 16, 16, 16, 16}},
        {"open top-left and bottom-right alt: the later corner wins",
         "0,1,1\n1,1,1\n1,1,0",
         ALT,
         {0, 8, 16, 15, 9, 12, 16, 14, 0}},
        {"open bottom-left alt", "1,1,1\n1,1,1\n0,1,1", ALT, {16, 16, 16, 12, 2, 16, 0, 8, 16}},
        {"a ring around an empty middle",
         "1,1,1\n1,0,1\n1,1,1",
         AUTO,
         {16, 12, 16, 14, 0, 8, 16, 15, 16}},
        {"off leaves the values", "0,5,2", KsTilemapAutoTiling::OFF, {0, 5, 2}},
        {"large values count as solid", "0x7FFFFFFF,0", AUTO, {14, 0}},
    };
    for (const Case& c : cases) {
        auto map = csvMap(c.map, 16, c.mode);
        EXPECT_EQ(map->_data, c.cells) << c.name;
    }
}

TEST_F(AutoTiling, NegativeCellsAreEmpty) {
    auto map = platform::create<kestrel::KsTilemap>();
    map->loadMapFromArray({-2, 1}, 2, 1, platform::Dynamic(sheet(16)), kTile, kTile,
                          KsTilemapAutoTiling::AUTO);
    EXPECT_EQ(map->_data,
              (std::vector<int>{-2, 1 + 2 + 4 + 1}));  // no left bit from the negative cell
    EXPECT_FALSE(map->tileRecord(-2));
}

// Given tile sizes of 0, the map takes 8 x 8 tiles from the built-in sheet, 128 pixels wide, and
// builds one tile record for each value from 0 to 16.
TEST_F(AutoTiling, TheBuiltInSheetsServeAsTileGraphics) {
    tiletest::useBuiltinBlocks();
    for (const platform::ClassInfo* sheetClass :
         {platform::ClassInfo::of<kestrel::GraphicAuto>(),
          platform::ClassInfo::of<kestrel::GraphicAutoAlt>()}) {
        auto map = platform::create<kestrel::KsTilemap>();
        map->loadMapFromCSV("1,1\n0,1", platform::Dynamic(sheetClass), 0, 0,
                            KsTilemapAutoTiling::AUTO);
        ASSERT_TRUE(map->graphic) << sheetClass->name();
        EXPECT_EQ(map->graphic->width, 128);
        EXPECT_EQ(map->_tileWidth, 8);
        EXPECT_EQ(map->_tileHeight, 8);
        ASSERT_EQ(map->_tileObjects.size(), 17u);  // values 0 to 16
        EXPECT_FALSE(map->_tileObjects[0]->visible);
        EXPECT_EQ(map->_tileObjects[16]->frame, map->frames->frames[15]);
    }
}

}  // namespace
