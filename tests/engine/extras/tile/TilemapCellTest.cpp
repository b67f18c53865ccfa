#include <string>
#include <vector>

#include "TileTestSupport.h"
#include "engine/math/KsRect.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Reflect.h"

namespace {

using kestrel::KsObject;
using kestrel::KsPoint;
using kestrel::KsTilemapAutoTiling;
using platform::Ref;

class TilemapCells : public tiletest::TileWorld {
protected:
    // 3 x 2 map of 8-pixel tiles at (100, 50): 0 1 2 / 3 0 1
    void SetUp() override {
        tiletest::TileWorld::SetUp();
        map = csvMap("0,1,2\n3,0,1");
        map->setPosition(100, 50);
    }
    Ref<kestrel::KsTilemap> map;
};

TEST_F(TilemapCells, ReadsByColumnRowAndIndex) {
    EXPECT_EQ(map->getTile(1, 0), 1);
    EXPECT_EQ(map->getTile(0, 1), 3);
    EXPECT_EQ(map->getTileByIndex(map->widthInTiles), map->getTile(0, 1));
    EXPECT_EQ(map->getTile(3, 0), 3);  // a column past the width reads the next row
    EXPECT_EQ(map->getTileByIndex(-1), 0);
    EXPECT_EQ(map->getTileByIndex(6), 0);
    EXPECT_EQ(map->getTile(0, 9), 0);

    EXPECT_EQ(map->getTileInstances(1), (std::vector<int>{1, 5}));
    EXPECT_FALSE(map->getTileInstances(7).has_value());  // null, not an empty list
    auto points = map->getTileCoords(1, false);
    ASSERT_TRUE(points && points->size() == 2);
    EXPECT_DOUBLE_EQ((*points)[1]->x, 116);
    EXPECT_DOUBLE_EQ((*points)[1]->y, 58);
    EXPECT_FALSE(map->getTileCoords(7).has_value());

    EXPECT_EQ(map->getSimpleData(), (std::vector<int>{0, 1, 1, 1, 0, 1}));
    Ref<kestrel::KsRect> bounds = map->getBounds();
    EXPECT_DOUBLE_EQ(bounds->x, 100);
    EXPECT_DOUBLE_EQ(bounds->width, 24);
    EXPECT_DOUBLE_EQ(bounds->height, 16);
}

TEST_F(TilemapCells, WritesOnlyCellsOfTheGrid) {
    EXPECT_FALSE(map->setTile(3, 0, 2));
    EXPECT_FALSE(map->setTile(0, 2, 2));
    EXPECT_FALSE(map->setTile(-1, 0, 2));
    EXPECT_FALSE(map->setTileByIndex(map->totalTiles, 2));
    EXPECT_FALSE(map->setTileByIndex(-1, 2));
    EXPECT_EQ(map->_data, (std::vector<int>{0, 1, 2, 3, 0, 1}));

    EXPECT_TRUE(map->setTile(2, 1, 3));
    EXPECT_EQ(map->getTile(2, 1), 3);
    EXPECT_TRUE(map->setTileByIndex(0, 2, false));
    EXPECT_EQ(map->getTileByIndex(0), 2);
    // A value past the sheet is stored; it stays an open cell without a record.
    EXPECT_TRUE(map->setTileByIndex(1, 2147483647));
    EXPECT_EQ(map->getTileCollisions(2147483647), KsObject::NONE);
    EXPECT_EQ(map->getTileCollisions(-5), KsObject::NONE);
    EXPECT_EQ(map->getSimpleData()[1], 0);
}

TEST_F(TilemapCells, GetDataIsTheCellArrayItself) {
    std::vector<int>& cells = map->getData();
    EXPECT_EQ(&cells, &map->_data);
    cells[4] = 2;
    EXPECT_EQ(map->getTile(1, 1), 2) << "a write through the array changes the map";
    map->setTile(0, 0, 3);
    EXPECT_EQ(cells[0], 3) << "a change of the map shows in the array";
}

TEST_F(TilemapCells, GetDataByNameAnswersTheCellsOrTheSolidView) {
    using platform::Dynamic;
    struct Case {
        std::vector<Dynamic> args;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "[0,1,2,3,0,1]"},
        {{Dynamic()}, "[0,1,2,3,0,1]"},
        {{Dynamic(false)}, "[0,1,2,3,0,1]"},
        {{Dynamic(true)}, "[0,1,1,1,0,1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Dynamic::array(c.args).toString());
        EXPECT_EQ(platform::Reflect::callMethod(Dynamic(map), "getData", c.args).toString(),
                  c.expected);
    }
}

TEST_F(TilemapCells, GetDataByNameReadsAndWritesTheCells) {
    using platform::Dynamic;
    Dynamic cells = platform::Reflect::callMethod(Dynamic(map), "getData", {});
    ASSERT_TRUE(cells.isArray());
    EXPECT_TRUE(cells == platform::Reflect::callMethod(Dynamic(map), "getData", {}))
        << "the same array each time";
    cells.setAt(4, Dynamic(2));
    EXPECT_EQ(map->getTile(1, 1), 2) << "a write through the array changes the map";
    map->setTile(0, 0, 3);
    EXPECT_EQ(cells.at(0).toInt(), 3) << "a change of the map shows in the array";

    // The grid keeps its size: writes outside the cells are ignored.
    cells.setAt(6, Dynamic(1));
    cells.setAt(-1, Dynamic(1));
    cells.setAt(2000000000, Dynamic(1));
    cells.push(Dynamic(1));
    EXPECT_EQ(cells.length(), 6);
    EXPECT_TRUE(cells.at(6).isNull());
    EXPECT_EQ(map->_data, (std::vector<int>{3, 1, 2, 3, 2, 1}));
    EXPECT_EQ(cells.toString(), "[3,1,2,3,2,1]");
    EXPECT_EQ(platform::Convert<std::vector<int>>::from(cells), map->_data);

    // A load gives the map new cells; the array handed out before keeps the old ones.
    map->loadMapFromCSV("1,1", Dynamic(sheet()), kTile, kTile);
    EXPECT_EQ(cells.toString(), "[3,1,2,3,2,1]");
    cells.setAt(0, Dynamic(0));
    EXPECT_EQ(map->getTile(0, 0), 1);
    const Dynamic fresh = platform::Reflect::callMethod(Dynamic(map), "getData", {});
    EXPECT_FALSE(fresh == cells);
    EXPECT_EQ(fresh.toString(), "[1,1]");

    // The array outlives the map's cells.
    map->destroy();
    map = nullptr;
    EXPECT_EQ(fresh.toString(), "[1,1]");
    EXPECT_EQ(cells.toString(), "[0,1,2,3,2,1]");
}

TEST_F(TilemapCells, ConvertsBetweenPointsAndCells) {
    struct Case {
        double x, y;
        int index;
    };
    const Case cases[] = {
        {100, 50, 0},  {123.9, 50, 2}, {108, 58, 4},
        {96, 58, 3},   // half a tile left of the map: column 0 of that row (truncation toward zero)
        {88, 58, 2},   // one and a half tiles left: the last cell of the row above
        {100, 46, 0},  // half a tile above: row 0 by truncation
        {100, 42, -3},  // a whole tile above: row -1
    };
    for (const Case& c : cases)
        EXPECT_EQ(map->getTileIndexByCoords(KsPoint::weak(c.x, c.y)), c.index) << c.x << "," << c.y;

    Ref<KsPoint> middle = map->getTileCoordsByIndex(5);
    EXPECT_DOUBLE_EQ(middle->x, 120);
    EXPECT_DOUBLE_EQ(middle->y, 62);
    Ref<KsPoint> corner = map->getTileCoordsByIndex(5, false);
    EXPECT_DOUBLE_EQ(corner->x, 116);
    EXPECT_DOUBLE_EQ(corner->y, 58);

    // A map that was never loaded has no cells and divides by nothing.
    auto empty = platform::create<kestrel::KsTilemap>();
    EXPECT_EQ(empty->getTileIndexByCoords(KsPoint::weak(5, 5)), -1);
    Ref<KsPoint> origin = empty->getTileCoordsByIndex(3);
    EXPECT_DOUBLE_EQ(origin->x, 0);
    EXPECT_EQ(empty->getTile(1, 1), 0);
    EXPECT_FALSE(empty->setTile(0, 0, 1));
}

TEST_F(TilemapCells, TilePropertiesCoverARangeOrRaiseFirst) {
    auto wide = csvMap("0,1", 5);  // records 0 to 4
    int calls = 0;
    wide->setTileProperties(
        3, KsObject::UP, [&calls](const Ref<KsObject>&, const Ref<KsObject>&) { ++calls; }, nullptr,
        2);
    EXPECT_EQ(wide->getTileCollisions(3), KsObject::UP);
    EXPECT_EQ(wide->getTileCollisions(4), KsObject::UP);
    EXPECT_TRUE(wide->_tileObjects[4]->callbackFunction);
    wide->setTileProperties(2, KsObject::NONE, nullptr, nullptr, 0);  // a range below 1 counts as 1
    EXPECT_EQ(wide->getTileCollisions(2), KsObject::NONE);
    EXPECT_EQ(wide->getTileCollisions(3), KsObject::UP);

    struct Case {
        int tile, range;
        const char* message;
    };
    const Case cases[] = {
        {4, 2,
         "Index 6 exceeds the maximum tile index of 5. Please verfiy the Tile (4) and Range (2) parameters."},
        {-1, 1,
         "Index 0 exceeds the maximum tile index of 5. Please verfiy the Tile (-1) and Range (1) parameters."},
        {2147483647, 1,
         "Index 2147483648 exceeds the maximum tile index of 5. Please verfiy the Tile (2147483647) and Range (1) "
         "parameters."},
    };
    for (const Case& c : cases) {
        try {
            wide->setTileProperties(c.tile, KsObject::NONE, nullptr, nullptr, c.range);
            ADD_FAILURE() << c.tile << " did not raise";
        } catch (const platform::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    EXPECT_EQ(wide->getTileCollisions(4), KsObject::UP);  // nothing changed by the refused calls
}

TEST_F(TilemapCells, WritingAnAutoTiledMapRetilesTheNeighbours) {
    auto tiled = csvMap("0,0,0\n0,1,0\n0,0,0", 16, KsTilemapAutoTiling::AUTO);
    EXPECT_EQ(tiled->getTile(1, 1), 1);  // alone: no neighbour bits
    EXPECT_TRUE(tiled->setTile(2, 1, 1));
    EXPECT_EQ(tiled->getTile(1, 1), 2 + 1);      // right neighbour now solid
    EXPECT_EQ(tiled->getTile(2, 1), 2 + 8 + 1);  // right edge of the map and the left neighbour
    EXPECT_EQ(tiled->getTile(0, 0), 0);

    // Cells without a grid width (an array load of width 0) are written without re-tiling.
    auto flat = platform::create<kestrel::KsTilemap>();
    flat->loadMapFromArray({1, 0}, 0, 0, platform::Dynamic(sheet(16)), kTile, kTile,
                           KsTilemapAutoTiling::AUTO);
    EXPECT_TRUE(flat->setTileByIndex(1, 1));
    EXPECT_EQ(flat->_data, (std::vector<int>{1, 1}));
}

}  // namespace
