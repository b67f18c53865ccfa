/*
 * Tests how a tilemap gets its cells. KsTilemapCsv reads cell text and measures and caps the grid.
 * loadMapFromCSV, loadMapFromArray and loadMapFrom2DArray build the cell array and the per-value
 * tile records from a sheet, and setCustomTileMappings stores remap and random tables that only
 * the next load applies. A load that breaks the cell cap logs an error and leaves the previous map
 * in place. The base tilemap's hooks must raise, the tile classes must resolve by name, and the
 * loaders must be callable through reflection with defaults for missing arguments.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TileTestSupport.h"
#include "engine/extras/tile/KsTilemapCsv.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Reflect.h"
#include "platform/system/AssetLibrary.h"
#include "platform/system/Assets.h"

namespace {

using kestrel::KsTilemap;
using kestrel::KsTilemapAutoTiling;
using kestrel::KsTilemapCsv;
using platform::Ref;

// Uses only TileWorld's setup: the seeded generator, the recording log and the sheet helpers.
class TilemapLoad : public tiletest::TileWorld {};

TEST(TilemapCsvCell, ReadsEachCellByTheMapRules) {
    struct Case {
        const char* cell;
        int value;
    };
    // Leading blanks are skipped and trailing junk ends the number. A minus sign or no digits
    // gives 0. Decimals past the int range clamp to 2147483647, while hexadecimal values past it
    // give 0. A 0x prefix counts only at the cell's start, so " 0x10" reads as 0 followed by junk.
    const Case cases[] = {
        {"5", 5},
        {" 12", 12},
        {"\t7", 7},
        {"+3", 3},
        {"-3", 0},
        {"-0", 0},
        {"abc", 0},
        {"", 0},
        {"12abc", 12},
        {"4\r", 4},
        {"0x1F", 31},
        {"0X1f", 31},
        {"0x", 0},
        {"0xZ", 0},
        {"0x7FFFFFFF", 2147483647},
        {"0x80000000", 0},
        {"0xFFFFFFFFFF", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999999", 2147483647},
        {" 0x10", 0},  // the hexadecimal prefix must open the cell
    };
    for (const Case& c : cases)
        EXPECT_EQ(KsTilemapCsv::readCell(c.cell), c.value) << '"' << c.cell << '"';
}

TEST_F(TilemapLoad, CsvTextBecomesARowByRowGrid) {
    struct Case {
        const char* name;
        std::string text;
        int width, height;
        std::vector<int> cells;
    };
    // The first row sets the width, so a short row is padded with 0 and a longer one is cut (9 is
    // dropped). An inner blank line is a row of zeros, a trailing CR LF adds no row, and text
    // without cells still gives one 0 cell.
    const Case cases[] = {
        {"ragged rows", "1,2,3\n4,5\n6,7,8,9", 3, 3, {1, 2, 3, 4, 5, 0, 6, 7, 8}},
        {"blank line inside", "  1,2\n\n3,4  ", 2, 3, {1, 2, 0, 0, 3, 4}},
        {"one row of odd cells", "0x1F,-3,abc,,5", 5, 1, {31, 0, 0, 0, 5}},
        {"written with blanks and CR LF", "1, 2\r\n3, 0\r\n", 2, 2, {1, 2, 3, 0}},
        {"empty text", "", 1, 1, {0}},
        {"only blanks", " \n\t ", 1, 1, {0}},
    };
    for (const Case& c : cases) {
        auto map = csvMap(c.text);
        EXPECT_EQ(map->widthInTiles, c.width) << c.name;
        EXPECT_EQ(map->heightInTiles, c.height) << c.name;
        EXPECT_EQ(map->totalTiles, c.width * c.height) << c.name;
        EXPECT_EQ(map->_data, c.cells) << c.name;
    }
}

TEST_F(TilemapLoad, TheCellCapRefusesOversizedMapsAndKeepsTheOldOne) {
    auto map = csvMap("1,2\n3,1");
    const std::vector<int> before = map->_data;

    // 4096 columns by 4096 rows is exactly the limit: accepted.
    std::string atCap(4095, ',');
    // 4095 commas make 4096 columns and 4095 line breaks make 4096 rows, so there are 4096 x 4096
    // = 16777216 cells.
    atCap += std::string(4095, '\n') + "1";
    std::int64_t width = 0, height = 0;
    KsTilemapCsv::measure(atCap, width, height);
    EXPECT_EQ(width * height, KsTilemapCsv::MAX_CELLS);
    KsTilemapCsv::Grid grid;
    std::int64_t cells = 0;
    // The last row holds only "1", so the rest of its cells, the very last one included, are 0.
    EXPECT_TRUE(KsTilemapCsv::read(atCap, grid, cells));
    EXPECT_EQ(static_cast<std::int64_t>(grid.data.size()), KsTilemapCsv::MAX_CELLS);
    EXPECT_EQ(grid.data.back(), 0);

    // One more column is one row of cells too many.
    std::string pastCap(4096, ',');
    // 4096 commas make 4097 columns; 4097 x 4096 = 16781312 cells, which is over the cap.
    pastCap += std::string(4095, '\n') + "1";
    map->loadMapFromCSV(pastCap, platform::Dynamic(sheet()), kTile, kTile);
    // The refused load keeps the old cells and size and logs exactly one error through the
    // RecordingLog.
    EXPECT_EQ(map->_data, before);
    EXPECT_EQ(map->widthInTiles, 2);
    EXPECT_EQ(map->heightInTiles, 2);
    ASSERT_EQ(log->errors.size(), 1u);
    EXPECT_NE(log->errors[0].find("4097 x 4096"), std::string::npos) << log->errors[0];
    EXPECT_NE(log->errors[0].find("16781312"), std::string::npos) << log->errors[0];

    // The sizes of an array load are multiplied in 64 bits: 65536 x 65536 does not wrap to 0.
    map->loadMapFromArray({1}, 65536, 65536, platform::Dynamic(sheet()), kTile, kTile);
    // In 32 bits, 65536 x 65536 = 2^32 would wrap to 0 and pass the cap; the second logged error
    // shows the load was refused.
    EXPECT_EQ(map->_data, before);
    EXPECT_EQ(log->errors.size(), 2u);
}

// A library holding one text asset.
class TextLibrary : public platform::AssetLibrary {
public:
    // Only this one id exists, so any other id falls back to being read as map text.
    bool exists(const std::string& id, platform::OptionalAssetType) override {
        return id == "maps/level";
    }
    std::optional<std::string> getText(const std::string& id) override {
        if (id == "maps/level") return std::string("1,1\n0,1");
        return std::nullopt;
    }
};

TEST_F(TilemapLoad, AnAssetIdLoadsTheAssetsText) {
    // The library is registered as the default one so the loader finds the id, and it is reset
    // before the checks so no later test sees it.
    platform::Assets::registerLibrary("default", platform::make<TextLibrary>());
    auto fromAsset = csvMap("maps/level");
    // "maps/other" is not an asset, so its text is read as CSV: one cell with no digits, giving
    // value 0.
    auto fromText = csvMap("maps/other");
    platform::Assets::reset();
    EXPECT_EQ(fromAsset->_data, (std::vector<int>{1, 1, 0, 1}));
    EXPECT_EQ(fromText->_data,
              (std::vector<int>{0}));  // not an asset: read as (numberless) map text
}

TEST_F(TilemapLoad, AMissingTileGraphicStillLoadsTheGrid) {
    auto map = platform::create<KsTilemap>();
    map->loadMapFromCSV("1,2\n0,1", platform::Dynamic("no/such/sheet"), kTile, kTile);
    EXPECT_EQ(map->_data, (std::vector<int>{1, 2, 0, 1}));
    // With no tiles to collide with, an overlap finds nothing, and the draw after it must simply
    // not fail.
    EXPECT_FALSE(map->overlapsWithCallback(platform::create<kestrel::KsObject>(0, 0, 20, 20)));
    map->draw();
}

TEST_F(TilemapLoad, ArraysLoadAsGivenAnd2DRowsAreJoined) {
    auto flat = arrayMap({1, 2, 3, 0, 1, 2}, 3, 2);
    EXPECT_EQ(flat->widthInTiles, 3);
    EXPECT_EQ(flat->heightInTiles, 2);
    EXPECT_EQ(flat->totalTiles, 6);
    // The pixel size is the cell count times the tile size: 3 x 8 = 24 and 2 x 8 = 16.
    EXPECT_DOUBLE_EQ(flat->width, 24);
    EXPECT_DOUBLE_EQ(flat->height, 16);

    auto rows = platform::create<KsTilemap>();
    // The rows are joined end to end and cut again by the first row's width: 6 values in 2 columns
    // make 3 rows, so the short row {3} is not padded.
    rows->loadMapFrom2DArray({{1, 2}, {3}, {0, 1, 2}}, platform::Dynamic(sheet()), kTile, kTile);
    EXPECT_EQ(rows->widthInTiles, 2);
    EXPECT_EQ(rows->heightInTiles, 3);
    EXPECT_EQ(rows->_data, (std::vector<int>{1, 2, 3, 0, 1, 2}));
    EXPECT_EQ(rows->totalTiles, 6);
}

TEST_F(TilemapLoad, TheLoadSequenceSetsIndicesAndRecords) {
    // A sheet of 4 frames starting at value 1 gives records 0 to 4; value 0 has no frame.
    auto offset = csvMap("1,2\n3,4", 4, std::nullopt, 1, 2, 3);
    EXPECT_EQ(offset->_startingIndex, 1);
    EXPECT_EQ(offset->_drawIndex, 2);
    EXPECT_EQ(offset->_collideIndex, 3);
    ASSERT_EQ(offset->_tileObjects.size(), 5u);
    EXPECT_FALSE(offset->_tileObjects[0]->frame);
    // Value 1 is below draw index 2, so it is not visible and gets no frame.
    EXPECT_FALSE(offset->_tileObjects[1]->visible);
    EXPECT_FALSE(offset->_tileObjects[1]->frame);
    EXPECT_TRUE(offset->_tileObjects[2]->visible);
    EXPECT_EQ(offset->_tileObjects[2]->frame, offset->frames->frames[1]);
    // Value 2 is drawn but is below collide index 3, so it lets everything through, while 3
    // collides on any side.
    EXPECT_EQ(offset->_tileObjects[2]->allowCollisions, kestrel::KsObject::NONE);
    EXPECT_EQ(offset->_tileObjects[3]->allowCollisions, kestrel::KsObject::ANY);
    EXPECT_TRUE(offset->immovable);
    EXPECT_FALSE(offset->moves);

    // Auto-tiling forces all three indices to 1.
    auto tiled = csvMap("1", 16, KsTilemapAutoTiling::AUTO, 5, 3, 7);
    EXPECT_EQ(tiled->auto_, KsTilemapAutoTiling::AUTO);
    EXPECT_EQ(tiled->_startingIndex, 1);
    EXPECT_EQ(tiled->_drawIndex, 1);
    EXPECT_EQ(tiled->_collideIndex, 1);

    // A negative starting index counts as 0; the tile height defaults to the width.
    auto map = platform::create<KsTilemap>();
    // A tile width of 0 takes the sheet's height (8), and a height of 0 then follows the width.
    map->loadMapFromCSV("1", platform::Dynamic(sheet()), 0, 0, std::nullopt, -4);
    EXPECT_EQ(map->_startingIndex, 0);
    EXPECT_EQ(map->_tileWidth, kTile);  // a width of 0 takes the sheet's height
    EXPECT_EQ(map->_tileHeight, kTile);
}

TEST_F(TilemapLoad, RemapAndRandomTablesApplyAtTheNextLoad) {
    auto map = csvMap("0,1,2,3");
    // Value 0 becomes 3, 1 becomes 2 and 2 becomes 1; 3 lies past the table and stays as it is.
    map->setCustomTileMappings(std::vector<int>{3, 2, 1});
    EXPECT_EQ(map->_data, (std::vector<int>{0, 1, 2, 3}));  // only the next load uses the tables
    map->loadMapFromCSV("0,1,2,3", platform::Dynamic(sheet()), kTile, kTile);
    EXPECT_EQ(map->_data, (std::vector<int>{3, 2, 1, 3}));
    // The table stays set for later loads. -1 ends as 0 rather than the table's 3 for value 0, 1
    // is remapped to 2, and 5 lies past the table.
    map->loadMapFromArray({-1, 1, 5}, 3, 1, platform::Dynamic(sheet()), kTile, kTile);
    EXPECT_EQ(map->_data,
              (std::vector<int>{0, 2, 5}));  // negative cells become 0, larger ones stay

    // Each matching entry draws a number, the last one decides.
    map->setCustomTileMappings(std::nullopt, std::vector<int>{2, 2},
                               std::vector<std::vector<int>>{{7}, {9}});
    // A new call without a remap table leaves 1 unchanged. Both random entries match value 2, and
    // the later list {9} wins over {7}.
    map->loadMapFromCSV("2,1,2", platform::Dynamic(sheet()), kTile, kTile);
    EXPECT_EQ(map->_data, (std::vector<int>{9, 1, 9}));

    int draws = 0;
    // 0.99 over 3 choices picks the last one, 6. A draw happens only for cells of value 1, so
    // twice here.
    map->setCustomTileMappings(std::nullopt, std::vector<int>{1},
                               std::vector<std::vector<int>>{{4, 5, 6}}, [&draws] {
                                   ++draws;
                                   return 0.99;
                               });
    map->loadMapFromCSV("1,0,1", platform::Dynamic(sheet()), kTile, kTile);
    EXPECT_EQ(map->_data, (std::vector<int>{6, 0, 6}));
    EXPECT_EQ(draws, 2);

    // A source answering 1 or more never picks past the list.
    map->setCustomTileMappings(std::nullopt, std::vector<int>{1},
                               std::vector<std::vector<int>>{{4, 5}}, [] { return 1.5; });
    // 1.5 over 2 choices stops at the last choice, 5, and never picks past the list.
    map->loadMapFromCSV("1", platform::Dynamic(sheet()), kTile, kTile);
    EXPECT_EQ(map->_data, (std::vector<int>{5}));

    // Positions without a choice list are skipped.
    map->setCustomTileMappings(std::nullopt, std::vector<int>{1, 2, 3},
                               std::vector<std::vector<int>>{{}, {7}}, [] { return 0.0; });
    // Position 0 has an empty list, so 1 stays; position 2 has no list at all, so 3 stays; 2
    // becomes 7.
    map->loadMapFromCSV("1,2,3", platform::Dynamic(sheet()), kTile, kTile);
    EXPECT_EQ(map->_data, (std::vector<int>{1, 7, 3}));
}

TEST_F(TilemapLoad, RandomIndicesWithoutChoicesRaiseButAreKept) {
    auto map = csvMap("1");
    const std::string expected =
        "You must provide valid 'randomChoices' if you wish to randomize tilemap indicies, please read "
        "documentation of 'setCustomTileMappings' function.";
    for (auto choices :
         {std::optional<std::vector<std::vector<int>>>(),
          std::optional<std::vector<std::vector<int>>>(std::vector<std::vector<int>>{})}) {
        try {
            map->setCustomTileMappings(std::vector<int>{0, 4}, std::vector<int>{1}, choices);
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
        // The remap and random index tables are stored even though the call raised.
        EXPECT_EQ(map->customTileRemap, (std::vector<int>{0, 4}));
        EXPECT_EQ(map->_randomIndices, (std::vector<int>{1}));
    }
}

TEST_F(TilemapLoad, HooksOfTheBaseRaiseAndClassesAreReachableByName) {
    // The base class leaves each hook to its subclasses, and each call raises an error that names
    // the hook.
    auto base = platform::create<kestrel::KsBaseTilemap>();
    const std::vector<std::pair<const char*, std::function<void()>>> hooks = {
        {"updateTile", [&] { base->updateTile(0); }},
        {"cacheGraphics", [&] { base->cacheGraphics(0, 0, platform::Dynamic()); }},
        {"initTileObjects", [&] { base->initTileObjects(); }},
        {"updateMap", [&] { base->updateMap(); }},
        {"computeDimensions", [&] { base->computeDimensions(); }},
        {"getTileIndexByCoords", [&] { base->getTileIndexByCoords(kestrel::KsPoint::get()); }},
        {"getTileCoordsByIndex", [&] { base->getTileCoordsByIndex(0); }},
        {"ray", [&] { base->ray(kestrel::KsPoint::get(), kestrel::KsPoint::get()); }},
        {"overlapsWithCallback", [&] { base->overlapsWithCallback(base); }},
        {"setDirty", [&] { base->setDirty(); }},
    };
    for (const auto& [name, call] : hooks) {
        try {
            call();
            ADD_FAILURE() << name << " did not raise";
        } catch (const platform::Error& e) {
            EXPECT_EQ(std::string(e.what()), std::string(name) + " must be implemented");
        }
    }

    // The tile classes are registered under dotted names so reflection can find them.
    for (const char* name :
         {"kestrel.tile.KsBaseTilemap", "kestrel.tile.KsTilemap", "kestrel.tile.KsTile",
          "kestrel.tile.KsTilemapBuffer", "kestrel.tile.KsTileblock", "kestrel.tile.GraphicAuto",
          "kestrel.tile.GraphicAutoAlt"}) {
        EXPECT_TRUE(platform::ClassInfo::resolve(name)) << name;
    }
    // A map made by name starts empty: no columns, full alpha and auto-tiling OFF.
    platform::Dynamic made(
        platform::ClassInfo::resolve("kestrel.tile.KsTilemap")->createInstance({}));
    auto map = made.as<KsTilemap>();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->kestrelType, kestrel::KsType::TILEMAP);
    EXPECT_EQ(platform::Reflect::getProperty(made, "widthInTiles").toInt(), 0);
    EXPECT_DOUBLE_EQ(platform::Reflect::getProperty(made, "alpha").toFloat(), 1.0);
    EXPECT_EQ(platform::Reflect::getProperty(made, "auto").toString(), "OFF");
}

}  // namespace

namespace {

// The loaders called by name, as the console's `call` does: arguments left out take the
// loaders' defaults (tile size from the sheet, no auto-tiling, starting index 0, draw and
// collide index 1), and each answers the map itself.
TEST_F(TilemapLoad, LoadersAreCallableByNameWithDefaultsForMissingArguments) {
    using platform::Dynamic;
    // Registration runs at most once per process, so this call is harmless if another test already
    // made it.
    tiletest::useBuiltinBlocks();  // the auto-tile sheet of the last case
    const Dynamic sheetArg(sheet(4));
    // The auto mode is passed as a Dynamic, the way a call by name receives it.
    const Dynamic autoMode = platform::Convert<KsTilemapAutoTiling>::to(KsTilemapAutoTiling::AUTO);
    struct Case {
        const char* method;
        std::vector<Dynamic> args;
        int width, height;
        const char* cells;
        int startingIndex, drawIndex;
    };
    // Empty Dynamic arguments take the defaults just as missing ones do. The second case skips the
    // tile width, height and auto mode and sets starting index 2 and draw index 3. The last case,
    // with AUTO, gets starting index 1 forced.
    const Case cases[] = {
        {"loadMapFromCSV", {Dynamic("1,2,3\n3,2,1"), sheetArg}, 3, 2, "[1,2,3,3,2,1]", 0, 1},
        {"loadMapFromCSV",
         {Dynamic("1,0\n0,1"), sheetArg, Dynamic(), Dynamic(), Dynamic(), Dynamic(2), Dynamic(3)},
         2,
         2,
         "[1,0,0,1]",
         2,
         3},
        {"loadMapFromArray",
         {Dynamic::array({1, 2, 3, 0}), Dynamic(2), Dynamic(2), sheetArg},
         2,
         2,
         "[1,2,3,0]",
         0,
         1},
        {"loadMapFrom2DArray",
         {Dynamic::array({Dynamic::array({1, 2}), Dynamic::array({3, 0})}), sheetArg},
         2,
         2,
         "[1,2,3,0]",
         0,
         1},
        {"loadMapFrom2DArray",
         {Dynamic::array({Dynamic::array({0, 0}), Dynamic::array({0, 0})}),
          Dynamic(platform::ClassInfo::resolve("kestrel.tile.GraphicAuto")), Dynamic(), Dynamic(),
          autoMode},
         2,
         2,
         "[0,0,0,0]",
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + Dynamic::array(c.args).toString());
        // Each case gets a fresh map, so no case sees the cells or tables of another.
        auto map = platform::create<KsTilemap>();
        const Dynamic answer = platform::Reflect::callMethod(Dynamic(map), c.method, c.args);
        // Each loader answers the map it was called on.
        EXPECT_EQ(answer.as<KsTilemap>(), map);
        EXPECT_EQ(map->widthInTiles, c.width);
        EXPECT_EQ(map->heightInTiles, c.height);
        EXPECT_EQ(platform::Reflect::getProperty(Dynamic(map), "_data").toString(), c.cells);
        EXPECT_EQ(map->_startingIndex, c.startingIndex);
        EXPECT_EQ(map->_drawIndex, c.drawIndex);
        // Both the 4-tile sheet and the GraphicAuto sheet give 8-pixel tiles here.
        EXPECT_EQ(map->_tileWidth, kTile) << "the tile size comes from the sheet";
    }
}

}  // namespace
