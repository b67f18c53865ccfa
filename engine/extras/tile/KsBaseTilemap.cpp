/*
 * Keeps a tilemap's grid as a flat row-major vector of tile values and loads it from CSV text or
 * an asset, a flat array or a list of rows. After a load it runs auto-tiling, a custom remap and
 * random choices over the cells, then hands off to hooks that a subclass must supply: graphics,
 * tile records, dimensions, coordinate conversion, rays and overlap tests. The base versions of
 * those hooks throw. Paths come from a breadth-first distance map grown from the start cell and
 * walked back from the end cell. They may then be thinned by collinearity and by rays. Group
 * overlaps are split member by member down to overlapsWithCallback. A by-name data view is
 * released whenever the cells are replaced or the map is destroyed.
 */
#include "engine/extras/tile/KsBaseTilemap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/extras/tile/KsTile.h"
#include "engine/extras/tile/KsTilemapCsv.h"
#include "engine/extras/tile/KsTilemapData.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRandom.h"
#include "engine/math/KsRect.h"
#include "engine/math/util/KsArrayUtil.h"
#include "platform/runtime/Assert.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Error.h"
#include "platform/system/Assets.h"

namespace kestrel {

using platform::Ref;

namespace {

// Every hook below throws through this, so a subclass that leaves one out fails at its first call,
// with the hook's name in the message.
[[noreturn]] void notImplemented(const char* hook) {
    throw platform::Error(std::string(hook) + " must be implemented");
}

// Distance map entries: a wall, and an open cell the search has not reached yet.
constexpr int WALL_CELL = -2;
// Both marks are below 0, the smallest real distance, so walkPath never steps onto them. A wall is
// also the only entry below UNREACHED_CELL, which is what the wide-diagonal check tests.
constexpr int UNREACHED_CELL = -1;

}  // namespace

KsBaseTilemap::KsBaseTilemap() = default;

KsBaseTilemap::~KsBaseTilemap() { releaseDataView(); }

// The TILEMAP tag is what the overlap routing below reads from kestrelType to send a tilemap
// straight to overlapsWithCallback.
void KsBaseTilemap::initVars() {
    KsObject::initVars();
    kestrelType = KsType::TILEMAP;
    immovable = true;
    set_moves(false);
}

// ---------------------------------------------------------------- hooks

void KsBaseTilemap::updateTile(int) { notImplemented("updateTile"); }
void KsBaseTilemap::cacheGraphics(int, int, const platform::Dynamic&) {
    notImplemented("cacheGraphics");
}
void KsBaseTilemap::initTileObjects() { notImplemented("initTileObjects"); }
void KsBaseTilemap::updateMap() { notImplemented("updateMap"); }
void KsBaseTilemap::computeDimensions() { notImplemented("computeDimensions"); }
// No return statement is needed in these value-returning hooks: notImplemented is [[noreturn]].
int KsBaseTilemap::getTileIndexByCoords(const Ref<KsPoint>&) {
    notImplemented("getTileIndexByCoords");
}
Ref<KsPoint> KsBaseTilemap::getTileCoordsByIndex(int, bool) {
    notImplemented("getTileCoordsByIndex");
}
bool KsBaseTilemap::ray(const Ref<KsPoint>&, const Ref<KsPoint>&, Ref<KsPoint>, double) {
    notImplemented("ray");
}
bool KsBaseTilemap::overlapsWithCallback(const Ref<KsObject>&, const OverlapCallback&, bool,
                                         const Ref<KsPoint>&) {
    notImplemented("overlapsWithCallback");
}
void KsBaseTilemap::setDirty(bool) { notImplemented("setDirty"); }

// ---------------------------------------------------------------- loading

bool KsBaseTilemap::acceptSize(std::int64_t cells, std::int64_t width, std::int64_t height) {
    // cells is 64-bit, so a size such as 100000 x 100000 is compared without int overflow. Over
    // the limit, the error is logged only when a log front end exists, and the caller leaves its
    // map as it was.
    if (cells <= KsTilemapCsv::MAX_CELLS) return true;
    if (KsG::log) {
        KsG::log->error(platform::Dynamic(
            "Tilemap of " + std::to_string(width) + " x " + std::to_string(height) + " = " +
            std::to_string(cells) + " cells exceeds the limit of " +
            std::to_string(KsTilemapCsv::MAX_CELLS) + " cells; the map is unchanged"));
    }
    return false;
}

Ref<KsBaseTilemap> KsBaseTilemap::loadMapFromCSV(const std::string& mapData,
                                                 const platform::Dynamic& tileGraphic,
                                                 int tileWidth, int tileHeight,
                                                 std::optional<KsTilemapAutoTiling> autoTile,
                                                 int startingIndex, int drawIndex,
                                                 int collideIndex) {
    // mapData is either an asset id or the CSV text itself. An existing asset whose text cannot be
    // read gives empty text.
    std::string text = mapData;
    if (platform::Assets::exists(mapData)) text = platform::Assets::getText(mapData).value_or("");

    KsTilemapCsv::Grid grid;
    std::int64_t cells = 0;
    // When the read fails, the text is measured only so that acceptSize can report its dimensions;
    // its result is not needed, since the map is left unchanged either way.
    if (!KsTilemapCsv::read(text, grid, cells)) {
        std::int64_t width = 0;
        std::int64_t height = 0;
        KsTilemapCsv::measure(text, width, height);
        acceptSize(cells, width, height);
        return Ref<KsBaseTilemap>(this);
    }
    // The release happens only after the new grid is accepted, so a rejected load keeps both the
    // old cells and the old view.
    releaseDataView();
    _data = std::move(grid.data);
    widthInTiles = grid.width;
    heightInTiles = grid.height;
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex,
                  collideIndex);
    return Ref<KsBaseTilemap>(this);
}

Ref<KsBaseTilemap> KsBaseTilemap::loadMapFromArray(const std::vector<int>& mapData, int width,
                                                   int height, const platform::Dynamic& tileGraphic,
                                                   int tileWidth, int tileHeight,
                                                   std::optional<KsTilemapAutoTiling> autoTile,
                                                   int startingIndex, int drawIndex,
                                                   int collideIndex) {
    // Negative dimensions count as 0. The larger of the grid product and the array length is
    // checked, so neither a large width x height nor a long array passes the limit. For example, 3
    // x 4 with 20 values checks 20.
    const std::int64_t gridCells = std::int64_t{std::max(width, 0)} * std::max(height, 0);
    if (!acceptSize(std::max<std::int64_t>(gridCells, static_cast<std::int64_t>(mapData.size())),
                    width, height))
        return Ref<KsBaseTilemap>(this);
    widthInTiles = width;
    heightInTiles = height;
    releaseDataView();
    _data = mapData;
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex,
                  collideIndex);
    return Ref<KsBaseTilemap>(this);
}

Ref<KsBaseTilemap> KsBaseTilemap::loadMapFrom2DArray(const std::vector<std::vector<int>>& mapData,
                                                     const platform::Dynamic& tileGraphic,
                                                     int tileWidth, int tileHeight,
                                                     std::optional<KsTilemapAutoTiling> autoTile,
                                                     int startingIndex, int drawIndex,
                                                     int collideIndex) {
    // Width comes from the first row only, while rows may differ in length. The limit check
    // therefore uses the larger of width x height and the sum of all row lengths. For example,
    // rows of 3, 5 and 2 give width 3, height 3 and product 9, but 10 joined cells, so 10 is
    // checked.
    const std::int64_t width = mapData.empty() ? 0 : static_cast<std::int64_t>(mapData[0].size());
    const std::int64_t height = static_cast<std::int64_t>(mapData.size());
    std::int64_t joined = 0;
    for (const auto& row : mapData) joined += static_cast<std::int64_t>(row.size());
    if (!acceptSize(std::max(width * height, joined), width, height))
        return Ref<KsBaseTilemap>(this);
    widthInTiles = static_cast<int>(width);
    heightInTiles = static_cast<int>(height);
    releaseDataView();
    _data.clear();
    _data.reserve(static_cast<std::size_t>(joined));
    // Rows are appended end to end, in order, into the flat vector.
    for (const auto& row : mapData) _data.insert(_data.end(), row.begin(), row.end());
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex,
                  collideIndex);
    return Ref<KsBaseTilemap>(this);
}

void KsBaseTilemap::loadMapHelper(const platform::Dynamic& tileGraphic, int tileWidth,
                                  int tileHeight, std::optional<KsTilemapAutoTiling> autoTile,
                                  int startingIndex, int drawIndex, int collideIndex) {
    // totalTiles is the vector length. This can differ from widthInTiles x heightInTiles when the
    // array is longer than the grid or the rows are uneven.
    totalTiles = static_cast<int>(_data.size());
    auto_ = autoTile.value_or(KsTilemapAutoTiling::OFF);
    _startingIndex = startingIndex <= 0 ? 0 : startingIndex;
    if (auto_ != KsTilemapAutoTiling::OFF) {
        // The auto-tile sheets start at value 1: 0 stays an empty, undrawn cell.
        _startingIndex = 1;
        drawIndex = 1;
        collideIndex = 1;
    }
    _drawIndex = drawIndex;
    _collideIndex = collideIndex;
    // The order matters. Auto-tiling first rewrites solid cells to frames 1..16. The remap and the
    // random choices then act on those rewritten values. Graphics and tile records are built only
    // from the final data.
    applyAutoTile();
    applyCustomRemap();
    randomizeIndices();
    cacheGraphics(tileWidth, tileHeight, tileGraphic);
    postGraphicLoad();
}

// Runs the three hooks in this fixed order once the graphics are cached.
void KsBaseTilemap::postGraphicLoad() {
    initTileObjects();
    computeDimensions();
    updateMap();
}

void KsBaseTilemap::applyAutoTile() {
    if (auto_ == KsTilemapAutoTiling::OFF) return;
    for (int i = 0; i < totalTiles; ++i) autoTile(i);
}

// Negative cells become 0, a value that indexes the remap takes remap[value], and larger values
// stay. One pass only, so results are not remapped again. Example: remap {0, 5, 6} turns 1 into 5,
// 2 into 6 and -3 into 0, and leaves 7 as 7.
void KsBaseTilemap::applyCustomRemap() {
    if (!customTileRemap) return;
    const auto& remap = *customTileRemap;
    for (int& cell : _data) {
        if (cell < 0) {
            cell = 0;
        } else if (cell < static_cast<int>(remap.size())) {
            cell = remap[cell];
        }
    }
}

// `value` is captured before scanning, so each position j is matched against the cell's original
// value. When several positions match, the last one with choices decides the cell.
void KsBaseTilemap::randomizeIndices() {
    if (!_randomIndices) return;
    const auto& indices = *_randomIndices;
    static const std::vector<std::vector<int>> noChoices;
    const auto& choices = _randomChoices ? *_randomChoices : noChoices;
    // A caller-supplied source, when set, replaces the global random generator.
    auto draw = [this] { return _randomLambda ? _randomLambda() : KsG::random->float_(); };
    for (int& cell : _data) {
        const int value = cell;
        for (std::size_t j = 0; j < indices.size(); ++j) {
            // A position without choices has nothing to pick from: it is skipped.
            if (indices[j] != value || j >= choices.size() || choices[j].empty()) continue;
            const auto& list = choices[j];
            const int last = static_cast<int>(list.size()) - 1;
            // For a draw in [0, 1), k = floor(size x draw) picks each entry evenly. For example, 3
            // choices and a draw of 0.7 give k = 2. The clamp keeps any draw outside that range on
            // the first or last entry.
            const int k = static_cast<int>(static_cast<double>(list.size()) * draw());
            cell = list[std::clamp(k, 0, last)];
        }
    }
}

// Bits are up 1, right 2, down 4 and left 8. A side counts when its neighbour is solid or lies off
// the map, so border cells tile as if walled in. The cell becomes bits + 1, a frame in 1..16.
// Example: on a 3 x 3 map, solid centre cell 4 with only cells 1 and 5 solid among its sides gives
// bits 1 + 2 = 3 and value 4.
void KsBaseTilemap::autoTile(int index) {
    const int W = widthInTiles;
    const int T = totalTiles;
    if (W <= 0 || index < 0 || index >= static_cast<int>(_data.size())) return;
    if (_data[index] <= 0) return;  // empty cells, negative ones included, stay as they are

    // Cells rewritten earlier in applyAutoTile hold frames 1..16, which are still above 0, so the
    // order in which cells are tiled does not change what counts as solid.
    auto solid = [this](std::int64_t i) { return cellValue(i) > 0; };
    const int column = index % W;
    int bits = 0;
    if (index - W < 0 || solid(index - W)) bits += 1;
    if (column >= W - 1 || solid(index + 1)) bits += 2;
    if (index + W >= T || solid(index + W)) bits += 4;
    if (column <= 0 || solid(index - 1)) bits += 8;

    // ALT mode only changes fully enclosed cells. An empty diagonal picks bits 1, 2, 4 or 8,
    // checked down-left, up-left, up-right, down-right, and the last empty diagonal found wins.
    // Example: with down-left and up-right empty, bits go to 1 and then to 4, so the value is 5.
    if (auto_ == KsTilemapAutoTiling::ALT && bits == 15) {
        if (column > 0 && index + W < T && !solid(index + W - 1)) bits = 1;
        if (column > 0 && index - W >= 0 && !solid(index - W - 1)) bits = 2;
        if (column < W - 1 && index - W >= 0 && !solid(index - W + 1)) bits = 4;
        if (column < W - 1 && index + W < T && !solid(index + W + 1)) bits = 8;
    }
    _data[index] = bits + 1;
}

// The settings are stored before the check runs, so they are kept even when it throws. They act at
// the next load, when loadMapHelper calls applyCustomRemap and randomizeIndices.
void KsBaseTilemap::setCustomTileMappings(
    std::optional<std::vector<int>> mappings, std::optional<std::vector<int>> randomIndices,
    std::optional<std::vector<std::vector<int>>> randomChoices, RandomSource randomLambda) {
    customTileRemap = std::move(mappings);
    _randomIndices = std::move(randomIndices);
    _randomChoices = std::move(randomChoices);
    _randomLambda = std::move(randomLambda);
    if (_randomIndices && (!_randomChoices || _randomChoices->empty())) {
        throw platform::Error(
            "You must provide valid 'randomChoices' if you wish to randomize tilemap indicies, please read "
            "documentation of 'setCustomTileMappings' function.");
    }
}

// ---------------------------------------------------------------- cell access

bool KsBaseTilemap::isSolidValue(int value) const {
    // A value for which tileRecord gives no record is not solid; any collision flags other than
    // NONE make it solid.
    const KsTile* record = tileRecord(value);
    return record && record->allowCollisions != NONE;
}

// The row-major index is computed in 64 bits and passed to cellValue, which decides what an
// out-of-range index yields.
int KsBaseTilemap::getTile(int X, int Y) { return cellValue(std::int64_t{Y} * widthInTiles + X); }

int KsBaseTilemap::getTileByIndex(int index) { return cellValue(index); }

// The argument is looked up as a tile value, as in isSolidValue; without a record the result is
// NONE.
int KsBaseTilemap::getTileCollisions(int index) {
    const KsTile* record = tileRecord(index);
    return record ? record->allowCollisions : NONE;
}

// Scans only the first min(width x height, data length) cells in row-major order. It returns the
// positions holding the value, or nothing at all instead of an empty list.
std::optional<std::vector<int>> KsBaseTilemap::getTileInstances(int index) {
    std::vector<int> found;
    const std::int64_t cells = std::min<std::int64_t>(std::int64_t{widthInTiles} * heightInTiles,
                                                      static_cast<std::int64_t>(_data.size()));
    for (std::int64_t i = 0; i < cells; ++i) {
        if (_data[static_cast<std::size_t>(i)] == index) found.push_back(static_cast<int>(i));
    }
    if (found.empty()) return std::nullopt;
    return found;
}

// Upper bounds are checked per axis, then the flat index is checked against the data.
bool KsBaseTilemap::setTile(int X, int Y, int tile, bool updateGraphics) {
    if (X >= widthInTiles || Y >= heightInTiles) return false;
    const std::int64_t index = std::int64_t{Y} * widthInTiles + X;
    if (index < 0 || index >= static_cast<std::int64_t>(_data.size())) return false;
    return setTileByIndex(static_cast<int>(index), tile, updateGraphics);
}

// Fails only for an index outside the data. Otherwise the value is stored even when graphics are
// not updated.
bool KsBaseTilemap::setTileByIndex(int index, int tile, bool updateGraphics) {
    if (index < 0 || index >= static_cast<int>(_data.size())) return false;
    _data[index] = tile;
    if (!updateGraphics) return true;
    setDirty(true);
    // Without auto-tiling, only the stored value is redrawn. With it, the 3 x 3 block around the
    // cell is re-tiled, since each neighbour's bits depend on this cell. Example: on a 10-wide
    // map, index 25 is row 2, column 5, so rows 1..3 and columns 4..6 are redone.
    if (auto_ == KsTilemapAutoTiling::OFF || widthInTiles <= 0) {
        updateTile(tile);
        return true;
    }
    // Re-tile the cell and its neighbours: their edges may have changed with it.
    const int row = index / widthInTiles;
    const int column = index % widthInTiles;
    for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = column - 1; c <= column + 1; ++c) {
            if (r < 0 || r >= heightInTiles || c < 0 || c >= widthInTiles) continue;
            const int cell = r * widthInTiles + c;
            autoTile(cell);
            // updateTile receives each cell's new value, not its index.
            updateTile(cellValue(cell));
        }
    }
    return true;
}

void KsBaseTilemap::setTileProperties(
    int tile, int collisions,
    const platform::Callback<void(const Ref<KsObject>&, const Ref<KsObject>&)>& callback,
    const platform::ClassInfo* callbackFilter, int range) {
    // A range below 1 is treated as 1.
    if (range < 1) range = 1;
    // end is exclusive and computed in 64 bits. For example, tile 10 with range 4 sets records
    // 10..13 and needs at least 14 records.
    const std::int64_t end = std::int64_t{tile} + range;
    const auto records = static_cast<std::int64_t>(_tileObjects.size());
    // A span that reaches outside the records throws before any record is changed.
    if (tile < 0 || end > records) {
        throw platform::Error("Index " + std::to_string(end) +
                              " exceeds the maximum tile index of " + std::to_string(records) +
                              ". Please verfiy the Tile (" + std::to_string(tile) +
                              ") and Range (" + std::to_string(range) + ") parameters.");
    }
    // Every record in the span gets the same collisions, callback and filter; records outside it
    // keep theirs.
    for (std::int64_t value = tile; value < end; ++value) {
        KsTile& record = *_tileObjects[static_cast<std::size_t>(value)];
        record.allowCollisions = collisions;
        record.callbackFunction = callback;
        record.filter = callbackFilter;
    }
}

std::vector<int>& KsBaseTilemap::getData() { return _data; }

// The view is created on first use and reused until a load or destroy releases it, so repeated
// calls return the same object.
platform::Dynamic KsBaseTilemap::dataByName() {
    if (!_dataView) _dataView = platform::make<KsTilemapData>(this);
    return platform::Dynamic(_dataView);
}

// After the release, the next dataByName makes a fresh view over the current data.
void KsBaseTilemap::releaseDataView() {
    if (!_dataView) return;
    _dataView->detach();
    _dataView = nullptr;
}

// Gives 1 where the cell's value has a record with positive collision flags, otherwise 0; the
// result has the same length as the data.
std::vector<int> KsBaseTilemap::getSimpleData() {
    std::vector<int> solid(_data.size());
    for (std::size_t i = 0; i < _data.size(); ++i) {
        const KsTile* record = tileRecord(_data[i]);
        solid[i] = record && record->allowCollisions > 0 ? 1 : 0;
    }
    return solid;
}

// The caller's rect is filled and returned when given; otherwise one is taken from KsRect::get().
Ref<KsRect> KsBaseTilemap::getBounds(Ref<KsRect> bounds) {
    if (!bounds) bounds = KsRect::get();
    bounds->set(x, y, get_width(), get_height());
    return bounds;
}

// ---------------------------------------------------------------- path finding

std::optional<std::vector<Ref<KsPoint>>> KsBaseTilemap::findPath(const Ref<KsPoint>& start,
                                                                 const Ref<KsPoint>& end,
                                                                 bool simplify, bool raySimplify,
                                                                 bool wideDiagonal) {
    // The coordinates are kept because the path's end points are later pinned to these exact
    // positions rather than to cell coordinates.
    const double startX = start->x, startY = start->y, endX = end->x, endY = end->y;
    const int startIndex = getTileIndexByCoords(start);
    const int endIndex = getTileIndexByCoords(end);

    // A point off the map has no cell of its own (its index would name another cell or none).
    auto onMap = [this](double px, double py) {
        return px >= x && px < x + get_width() && py >= y && py < y + get_height();
    };
    if (!onMap(startX, startY) || !onMap(endX, endY)) return std::nullopt;
    auto blocks = [this](int index) {
        const KsTile* record = tileRecord(cellValue(index));
        return record && record->allowCollisions > 0;
    };
    // A start or end on a blocking cell has no path.
    if (blocks(startIndex) || blocks(endIndex)) return std::nullopt;

    // With stopOnEnd, no layer beyond the end cell's is built.
    std::optional<std::vector<int>> distances =
        computePathDistance(startIndex, endIndex, wideDiagonal, true);
    if (!distances) return std::nullopt;

    std::vector<Ref<KsPoint>> points;
    // The walk starts at the end cell and moves to ever smaller distances, so the list runs end
    // first and start cell last.
    walkPath(*distances, endIndex, points);
    if (points.empty()) return std::nullopt;
    // When start and end share a cell, the single point gets the end coordinates, because the
    // front is set last.
    points.back()->set(startX, startY);
    points.front()->set(endX, endY);
    // Both simplifications set points to null instead of erasing them. The reversal below skips
    // the nulls and yields the path from start to end.
    if (simplify) simplifyPath(points);
    if (raySimplify) raySimplifyPath(points);

    std::vector<Ref<KsPoint>> path;
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        if (*it) path.push_back(*it);
    }
    return path;
}

namespace {

// The eight neighbours of a cell in the order the search and the walk try them: up, right,
// down, left, then up-right, right-down, left-down, up-left. -1 marks a missing neighbour.
struct Neighbours {
    int cells[8];
    // For diagonals: the two orthogonal cells between the cell and the diagonal one.
    int sides[8][2];

    Neighbours(int c, int W, int H) {
        KS_ASSERT(W > 0 && H > 0 && c >= 0 && c < W * H);  // the cells around lie in the grid
        // Column is c % W and row is c / W. For example, W = 4 and c = 7 is column 3, row 1: there
        // is no right neighbour, and both right-side diagonals are -1.
        const bool left = c % W > 0;
        const bool right = c % W < W - 1;
        const bool up = c / W > 0;
        const bool down = c / W < H - 1;
        const int u = up ? c - W : -1, r = right ? c + 1 : -1, d = down ? c + W : -1,
                  l = left ? c - 1 : -1;
        const int all[8] = {u,
                            r,
                            d,
                            l,
                            up && right ? c - W + 1 : -1,
                            right && down ? c + W + 1 : -1,
                            left && down ? c + W - 1 : -1,
                            up && left ? c - W - 1 : -1};
        // Orthogonal entries have nothing between. Each diagonal lies between the two orthogonal
        // neighbours it touches; up-right, for example, lies between up and right.
        const int between[8][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1},
                                   {u, r},   {r, d},   {l, d},   {u, l}};
        for (int i = 0; i < 8; ++i) {
            cells[i] = all[i];
            sides[i][0] = between[i][0];
            sides[i][1] = between[i][1];
        }
    }
};

}  // namespace

// Breadth-first layers from the start: each reached cell gets its layer number, walls keep
// WALL_CELL, and open cells never reached keep UNREACHED_CELL. Returns nothing when the end is
// never taken from a frontier.
std::optional<std::vector<int>> KsBaseTilemap::computePathDistance(int startIndex, int endIndex,
                                                                   bool wideDiagonal,
                                                                   bool stopOnEnd) {
    const int W = widthInTiles;
    const int H = heightInTiles;
    if (W <= 0 || H <= 0) return std::nullopt;
    const int cells = W * H;  // loads keep W * H within MAX_CELLS
    if (startIndex < 0 || startIndex >= cells || endIndex < 0 || endIndex >= cells)
        return std::nullopt;

    std::vector<int> distances(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i)
        distances[i] = isSolidValue(cellValue(i)) ? WALL_CELL : UNREACHED_CELL;
    distances[startIndex] = 0;

    int distance = 1;
    std::vector<int> frontier{startIndex};
    std::vector<int> next;
    bool found = false;
    while (!frontier.empty()) {
        next.clear();
        for (int c : frontier) {
            // The end is detected when it is taken from the frontier, not when it is first marked.
            // With stopOnEnd, dropping `next` ends the loop after this layer, so cells beyond the
            // end's distance stay UNREACHED_CELL.
            if (c == endIndex) {
                found = true;
                if (stopOnEnd) {
                    next.clear();
                    break;
                }
            }
            const Neighbours around(c, W, H);
            for (int n = 0; n < 8; ++n) {
                const int cell = around.cells[n];
                if (cell < 0 || distances[cell] != UNREACHED_CELL) continue;
                // A diagonal cell on the grid has both cells between on it too.
                KS_ASSERT(n < 4 || (around.sides[n][0] >= 0 && around.sides[n][1] >= 0));
                // With wideDiagonal, a diagonal step is refused when either cell between is a wall
                // (the only entries below UNREACHED_CELL). For example, up-right is skipped when
                // the up cell is a wall, even if the right cell is open.
                if (n >= 4 && wideDiagonal &&
                    (distances[around.sides[n][0]] < UNREACHED_CELL ||
                     distances[around.sides[n][1]] < UNREACHED_CELL))
                    continue;
                // Each cell is marked the first time it is seen, so its value is its fewest steps
                // from the start, with a diagonal counting as one step.
                distances[cell] = distance;
                next.push_back(cell);
            }
        }
        frontier.swap(next);
        ++distance;
    }
    if (!found) return std::nullopt;
    return distances;
}

// Follows strictly decreasing distances from `start` down to a cell of distance 0. It stops early
// when no neighbour has a smaller non-negative distance.
void KsBaseTilemap::walkPath(const std::vector<int>& data, int start,
                             std::vector<Ref<KsPoint>>& points) {
    const int W = widthInTiles;
    const int H = heightInTiles;
    int cell = start;
    while (true) {
        // The current cell is added before the stop checks, so the list always gains a point, and
        // the distance-0 cell is the last one added.
        points.push_back(getTileCoordsByIndex(cell, true));
        if (W <= 0 || H <= 0 || cell < 0 || cell >= static_cast<int>(data.size()) ||
            data[cell] == 0)
            return;
        const int current = data[cell];
        const Neighbours around(cell, W, H);
        int step = -1;
        // The first downhill neighbour in Neighbours order wins, so an orthogonal step is taken
        // whenever one leads downhill.
        for (int n = 0; n < 8 && step < 0; ++n) {
            const int candidate = around.cells[n];
            if (candidate >= 0 && candidate < static_cast<int>(data.size()) &&
                data[candidate] >= 0 && data[candidate] < current)
                step = candidate;
        }
        if (step < 0) return;
        cell = step;
    }
}

void KsBaseTilemap::simplifyPath(std::vector<Ref<KsPoint>>& points) {
    if (points.size() < 3) return;
    // A middle point goes only when it lies on the line through the last kept point and the
    // next one: a corner, even one where the two ends share a row or a column, is kept, because
    // a straight line between its neighbours may cross a wall.
    Ref<KsPoint> last = points[0];
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const Ref<KsPoint> node = points[i];
        const Ref<KsPoint>& next = points[i + 1];
        // The 2D cross product of (node - last) and (next - last) is 0 only when the three points
        // are collinear. Example: last (0,0), node (8,0) and next (16,0) give 0, so the node goes.
        // With next (16,8) the result is 8 x 8 = 64, so the node is kept.
        const double cross =
            (node->x - last->x) * (next->y - last->y) - (node->y - last->y) * (next->x - last->x);
        if (cross == 0) {
            // Nulling keeps indices stable. Since `last` stays the reference, a run of collinear
            // points collapses to its two ends.
            points[i] = nullptr;
        } else {
            last = node;
        }
    }
}

// Walks the non-null points. When ray returns true from the current source to a point, the
// previous kept point is nulled; otherwise that previous point, or the first point when there is
// none, becomes the source. The first and last points are never nulled.
void KsBaseTilemap::raySimplifyPath(std::vector<Ref<KsPoint>>& points) {
    if (points.empty()) return;
    Ref<KsPoint> source = points[0];
    int previous = -1;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (!points[i]) continue;
        if (ray(source, points[i], _point, 1)) {
            if (previous >= 0) points[previous] = nullptr;
        } else {
            source = previous >= 0 ? points[previous] : points[0];
        }
        previous = static_cast<int>(i);
    }
}

// ---------------------------------------------------------------- overlap

bool KsBaseTilemap::tilemapOverlapsCallback(const Ref<KsBasic>& objectOrGroup, double, double,
                                            bool inScreenSpace, const Ref<KsCamera>& camera) {
    // Objects and tilemaps go straight to the tile test; anything else goes through overlaps,
    // which splits a group into its members.
    const int kind = objectOrGroup->kestrelType;
    if (kind == KsType::OBJECT || kind == KsType::TILEMAP)
        return overlapsWithCallback(objectOrGroup.cast<KsObject>());
    return overlaps(objectOrGroup, inScreenSpace, camera);
}

bool KsBaseTilemap::tilemapOverlapsAtCallback(const Ref<KsBasic>& objectOrGroup, double X, double Y,
                                              bool inScreenSpace, const Ref<KsCamera>& camera) {
    const int kind = objectOrGroup->kestrelType;
    if (kind == KsType::OBJECT || kind == KsType::TILEMAP) {
        // X and Y reach overlapsWithCallback through the shared `_point`, passed as its last
        // argument.
        _point->set(X, Y);
        return overlapsWithCallback(objectOrGroup.cast<KsObject>(), nullptr, false, _point);
    }
    return overlapsAt(X, Y, objectOrGroup, inScreenSpace, camera);
}

bool KsBaseTilemap::overlaps(const Ref<KsBasic>& objectOrGroup, bool inScreenSpace,
                             const Ref<KsCamera>& camera) {
    // Members are tested one by one, skipping nulls; nested groups recurse through
    // tilemapOverlapsCallback, and the first overlapping member ends the search. A basic that is
    // not a group is cast to KsObject.
    if (KsGroup* group = KsGroup::resolveGroup(objectOrGroup.get())) {
        for (int i = 0; i < group->length; ++i) {
            Ref<KsBasic> member = group->members.get(i);
            if (member && tilemapOverlapsCallback(member, 0, 0, inScreenSpace, camera)) return true;
        }
        return false;
    }
    return overlapsWithCallback(objectOrGroup.cast<KsObject>());
}

bool KsBaseTilemap::overlapsAt(double X, double Y, const Ref<KsBasic>& objectOrGroup,
                               bool inScreenSpace, const Ref<KsCamera>& camera) {
    if (KsGroup* group = KsGroup::resolveGroup(objectOrGroup.get())) {
        for (int i = 0; i < group->length; ++i) {
            Ref<KsBasic> member = group->members.get(i);
            if (member && tilemapOverlapsAtCallback(member, X, Y, inScreenSpace, camera))
                return true;
        }
        return false;
    }
    // The shared `_point` carries X and Y, as in tilemapOverlapsAtCallback.
    _point->set(X, Y);
    return overlapsWithCallback(objectOrGroup.cast<KsObject>(), nullptr, false, _point);
}

bool KsBaseTilemap::overlapsPoint(const Ref<KsPoint>& point, bool inScreenSpace,
                                  const Ref<KsCamera>& camera) {
    // In screen space, the camera scroll (the given camera, else the global one) is subtracted
    // from `point` itself, so the caller's point changes.
    if (inScreenSpace) {
        const Ref<KsCamera> view = camera ? camera : KsG::camera;
        if (view) point->subtractPoint(view->scroll);
    }
    // Outside the map nothing is solid: an index there would name a cell of a neighbouring row.
    const bool onMap =
        point->x >= x && point->x < x + get_width() && point->y >= y && point->y < y + get_height();
    const int index = getTileIndexByCoords(point);
    const KsTile* record = onMap ? tileRecord(cellValue(index)) : nullptr;
    return record && record->allowCollisions > 0;
}

// The view is released and the cells cleared before the base destroy runs.
void KsBaseTilemap::destroy() {
    releaseDataView();
    _data.clear();
    KsObject::destroy();
}

namespace {

// The path operations change the caller's list of points in place. By name the list arrives as
// a runtime array: it is converted, changed, and its elements are put back into the same array,
// so the caller sees the change as it would with the list itself.
using PathPoints = std::vector<Ref<KsPoint>>;

// Argument i of a by-name call; null when it was left out.
platform::Dynamic argumentAt(const std::vector<platform::Dynamic>& args, std::size_t i) {
    return i < args.size() ? args[i] : platform::Dynamic();
}

template <typename Change>
platform::Dynamic changePointsInPlace(const platform::Dynamic& list, Change change) {
    PathPoints points = platform::Convert<PathPoints>::from(list);
    change(points);
    KsArrayUtil::replaceElements(list, points);
    return {};
}

}  // namespace

void KsBaseTilemap::registerClass() {
    using platform::Dynamic;
    using Args = std::vector<Dynamic>;
    // The seven parameters every load ends with, after the tile graphic: tile width, tile
    // height, auto-tiling mode, starting index, draw index, collide index.
    const std::vector<Dynamic> loadDefaults = {Dynamic(0), Dynamic(0), Dynamic(),
                                               Dynamic(0), Dynamic(1), Dynamic(1)};
    platform::ClassInfo::define<KsBaseTilemap>("kestrel.tile.KsBaseTilemap")
        .parent<KsObject>()
        .field("auto", &KsBaseTilemap::auto_)
        .field("widthInTiles", &KsBaseTilemap::widthInTiles)
        .field("heightInTiles", &KsBaseTilemap::heightInTiles)
        .field("totalTiles", &KsBaseTilemap::totalTiles)
        .field("_tileObjects", &KsBaseTilemap::_tileObjects)
        .field("_startingIndex", &KsBaseTilemap::_startingIndex)
        .field("_data", &KsBaseTilemap::_data)
        .field("_drawIndex", &KsBaseTilemap::_drawIndex)
        .field("_collideIndex", &KsBaseTilemap::_collideIndex)
        .method("updateTile", &KsBaseTilemap::updateTile)
        .method("cacheGraphics", &KsBaseTilemap::cacheGraphics)
        .method("initTileObjects", &KsBaseTilemap::initTileObjects)
        .method("updateMap", &KsBaseTilemap::updateMap)
        .method("computeDimensions", &KsBaseTilemap::computeDimensions)
        .method("getTileIndexByCoords", &KsBaseTilemap::getTileIndexByCoords)
        .method("getTileCoordsByIndex", &KsBaseTilemap::getTileCoordsByIndex, {Dynamic(true)})
        .method("ray", &KsBaseTilemap::ray, {Dynamic(), Dynamic(1.0)})
        .method("overlapsWithCallback", &KsBaseTilemap::overlapsWithCallback,
                {Dynamic(), Dynamic(false), Dynamic()})
        .method("setDirty", &KsBaseTilemap::setDirty, {Dynamic(true)})
        .method("loadMapFromCSV", &KsBaseTilemap::loadMapFromCSV, loadDefaults)
        .method("loadMapFromArray", &KsBaseTilemap::loadMapFromArray, loadDefaults)
        .method("loadMapFrom2DArray", &KsBaseTilemap::loadMapFrom2DArray, loadDefaults)
        .method("loadMapHelper", &KsBaseTilemap::loadMapHelper, loadDefaults)
        .method("postGraphicLoad", &KsBaseTilemap::postGraphicLoad)
        .method("applyAutoTile", &KsBaseTilemap::applyAutoTile)
        .method("applyCustomRemap", &KsBaseTilemap::applyCustomRemap)
        .method("randomizeIndices", &KsBaseTilemap::randomizeIndices)
        .method("autoTile", &KsBaseTilemap::autoTile)
        .method("setCustomTileMappings", &KsBaseTilemap::setCustomTileMappings,
                {Dynamic(), Dynamic(), Dynamic()})
        .method("getTile", &KsBaseTilemap::getTile)
        .method("getTileByIndex", &KsBaseTilemap::getTileByIndex)
        .method("getTileCollisions", &KsBaseTilemap::getTileCollisions)
        .method("getTileInstances", &KsBaseTilemap::getTileInstances)
        .method("setTile", &KsBaseTilemap::setTile, {Dynamic(true)})
        .method("setTileByIndex", &KsBaseTilemap::setTileByIndex, {Dynamic(true)})
        .method("setTileProperties", &KsBaseTilemap::setTileProperties,
                {Dynamic(ANY), Dynamic(), Dynamic(), Dynamic(1)})
        .method("getData",
                [](KsBaseTilemap& map, const Args& args) {
                    // An argument that converts to true returns the 0/1 collision grid as a plain
                    // array; otherwise it returns the view object from dataByName.
                    const bool simple = argumentAt(args, 0).toBool();
                    return simple ? platform::Convert<std::vector<int>>::to(map.getSimpleData())
                                  : map.dataByName();
                })
        .method("getBounds", &KsBaseTilemap::getBounds, {Dynamic()})
        .method("findPath", &KsBaseTilemap::findPath,
                {Dynamic(true), Dynamic(false), Dynamic(true)})
        .method("computePathDistance", &KsBaseTilemap::computePathDistance, {Dynamic(true)})
        .method("walkPath",
                [](KsBaseTilemap& map, const Args& args) {
                    // By name, walkPath takes the distance array, the start cell and the list to
                    // fill. The list is filled in place and null is returned.
                    const auto data =
                        platform::Convert<std::vector<int>>::from(argumentAt(args, 0));
                    const int start = argumentAt(args, 1).toInt();
                    return changePointsInPlace(argumentAt(args, 2), [&](PathPoints& list) {
                        map.walkPath(data, start, list);
                    });
                })
        .method("simplifyPath",
                [](KsBaseTilemap& map, const Args& args) {
                    // The caller's array is thinned in place; removed points come back as null
                    // elements.
                    return changePointsInPlace(argumentAt(args, 0),
                                               [&](PathPoints& list) { map.simplifyPath(list); });
                })
        .method("raySimplifyPath",
                [](KsBaseTilemap& map, const Args& args) {
                    return changePointsInPlace(
                        argumentAt(args, 0), [&](PathPoints& list) { map.raySimplifyPath(list); });
                })
        .method("tilemapOverlapsCallback", &KsBaseTilemap::tilemapOverlapsCallback)
        .method("tilemapOverlapsAtCallback", &KsBaseTilemap::tilemapOverlapsAtCallback);
}

}  // namespace kestrel
