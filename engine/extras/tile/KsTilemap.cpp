/*
 * Implements a drawn tilemap on top of the base grid. The tile sheet is cut into frames, one
 * record is made per frame plus the starting offset, and the scaled tile size follows the scale
 * point through its callbacks. Each draw keeps one buffer per camera, which sizes the window of
 * visible cells, and drawTilemap adds every visible cell in that window to the camera's draw
 * stack. Ray casts and overlap tests walk the grid and move the shared tile records onto the cells
 * they test. The game-resize signal resizes buffers, and destroy releases everything and
 * unsubscribes.
 */
#include "engine/extras/tile/KsTilemap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/extras/tile/KsTile.h"
#include "engine/extras/tile/KsTilemapBuffer.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFrameType.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/graphics/frames/KsImageFrame.h"
#include "engine/graphics/frames/KsTileFrames.h"
#include "engine/graphics/tile/KsDrawStackItem.h"
#include "engine/math/KsCallbackPoint.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/math/util/KsDestroyUtil.h"
#include "engine/math/util/KsSignal2.h"
#include "platform/display/list/Graphics.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/Assert.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::Ref;
using platform::toInt;

namespace {

// Colours of the debug outlines by the sides a tile value blocks.
constexpr int OPEN_OUTLINE = static_cast<int>(0xFF0000FFu);
constexpr int SOLID_OUTLINE = static_cast<int>(0xFF008000u);
constexpr int PARTLY_SOLID_OUTLINE = static_cast<int>(0xFFFFC0CBu);

// A double that may be huge or NaN as an Int within [low, high].
int clampToInt(double value, int low, int high) {
    if (!(value >= low)) return low;  // NaN included
    // Example: clampToInt(1e12, 0, 40) gives 40 and clampToInt(-3.5, 0, 40) gives 0, so far-off
    // objects still give loop bounds inside the grid.
    if (value > high) return high;
    return toInt(value);
}

}  // namespace

KsTilemap::KsTilemap() = default;

KsTilemap::~KsTilemap() = default;

void KsTilemap::afterConstruct() {
    KsBaseTilemap::afterConstruct();
    // The helpers are made after the base set-up, because set_frames and the scale callbacks read
    // them.
    _flashPoint = platform::make<platform::Point>();
    _flashRect = platform::make<platform::Rectangle>();
    _helperPoint = platform::make<platform::Point>();
    _matrix = platform::make<KsMatrix>();
    colorTransform = platform::make<platform::ColorTransform>();
    using Listener = KsCallbackPoint::Listener;
    // Each scale callback is bound weakly, so the scale point does not keep the map alive.
    scale =
        platform::make<KsCallbackPoint>(Listener::bindWeak(this, &KsTilemap::setScaleXCallback),
                                        Listener::bindWeak(this, &KsTilemap::setScaleYCallback),
                                        Listener::bindWeak(this, &KsTilemap::setScaleXYCallback));
    scale->set(1, 1);
    // Subscribes only when the signal exists; destroy removes the same weak binding.
    if (KsG::signals && KsG::signals->gameResized)
        KsG::signals->gameResized->add(
            platform::Callback<void(int, int)>::bindWeak(this, &KsTilemap::onGameResize));
}

// One measuring buffer shared by all tilemaps and made on first use; onGameResize only reads its
// column and row counts.
KsTilemapBuffer& KsTilemap::_helperBuffer() {
    static const Ref<KsTilemapBuffer> buffer = platform::make<KsTilemapBuffer>();
    return *buffer;
}

// ---------------------------------------------------------------- graphics and records

void KsTilemap::cacheGraphics(int tileWidth, int tileHeight, const platform::Dynamic& tileGraphic) {
    // Ready-made tile frames are used as they are; any other graphic goes through the bitmap cache
    // and is cut into tiles.
    if (Ref<KsTileFrames> tiles = tileGraphic.as<KsTileFrames>()) {
        set_frames(tiles);
        return;
    }
    Ref<KsGraphic> sheet = KsG::bitmap ? KsG::bitmap->add(tileGraphic) : nullptr;
    if (!sheet) return;
    // A width below 1 takes the sheet height and a height below 1 takes the width: a 256×32 sheet
    // with both sizes 0 gives 32×32 tiles.
    _tileWidth = tileWidth < 1 ? sheet->height : tileWidth;
    _tileHeight = tileHeight < 1 ? _tileWidth : tileHeight;
    set_frames(KsTileFrames::fromGraphic(sheet, KsPoint::get(_tileWidth, _tileHeight)));
}

Ref<KsFramesCollection> KsTilemap::set_frames(const Ref<KsFramesCollection>& value) {
    frames = value;
    // The tile size is read back from the first frame's source size, so it overrides the sizes
    // cacheGraphics chose. The map then takes a use of the parent graphic and runs
    // postGraphicLoad. A null value only clears frames.
    if (value) {
        if (!value->frames.empty() && value->frames[0]) {
            _tileWidth = toInt(value->frames[0]->sourceSize->x);
            _tileHeight = toInt(value->frames[0]->sourceSize->y);
        }
        _flashRect->setTo(0, 0, _tileWidth, _tileHeight);
        set_graphic(Ref<KsGraphic>(value->parent));
        postGraphicLoad();
    }
    return value;
}

Ref<KsFramesCollection> KsTilemap::get_frames() const { return frames; }

Ref<KsGraphic> KsTilemap::get_graphic() const { return graphic; }

Ref<KsGraphic> KsTilemap::set_graphic(const Ref<KsGraphic>& value) {
    // Setting the same graphic changes no count; otherwise the new graphic gains a use before the
    // old one loses one.
    if (value == graphic) return graphic = value;
    if (value) value->set_useCount(value->get_useCount() + 1);
    if (graphic) graphic->set_useCount(graphic->get_useCount() - 1);
    return graphic = value;
}

void KsTilemap::initTileObjects() {
    // Earlier records are destroyed before new ones are made, so a reload keeps no record of the
    // old sheet.
    KsDestroyUtil::destroyArray(_tileObjects);
    _tileObjects.clear();
    // Values 0 to frames + _startingIndex − 1 each get a record; a value below _drawIndex is
    // hidden and one below _collideIndex blocks no side. Example: 10 frames, starting index 1,
    // draw index 1 and collide index 2 give 11 records, value 0 hidden, values 0 and 1 open.
    const int count = (frames ? static_cast<int>(frames->frames.size()) : 0) + _startingIndex;
    _tileObjects.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int value = 0; value < count; ++value) {
        _tileObjects.push_back(
            platform::create<KsTile>(this, value, _tileWidth, _tileHeight, value >= _drawIndex,
                                     value >= _collideIndex ? allowCollisions : NONE));
    }
}

void KsTilemap::computeDimensions() {
    // The scaled sizes feed every coordinate, ray, overlap and drawing step: 16-pixel tiles at
    // scale 2 on a 40-tile-wide map give 32 and a width of 1280.
    _scaledTileWidth = _tileWidth * scale->x;
    _scaledTileHeight = _tileHeight * scale->y;
    set_width(widthInTiles * _scaledTileWidth);
    set_height(heightInTiles * _scaledTileHeight);
}

void KsTilemap::updateMap() {
    for (int value = 0; value < static_cast<int>(_tileObjects.size()); ++value) updateTile(value);
}

void KsTilemap::updateTile(int index) {
    // Value v shows frame v − _startingIndex: with a starting index of 1, value 1 shows frame 0
    // and value 0 gets no frame. A hidden record returns early and keeps whatever frame it had.
    KsTile* record = tileRecord(index);
    if (!record || !record->visible) return;
    const int frameNumber = index - _startingIndex;
    record->frame =
        frames && frameNumber >= 0 && frameNumber < static_cast<int>(frames->frames.size())
            ? frames->frames[frameNumber]
            : nullptr;
}

// ---------------------------------------------------------------- coordinates

int KsTilemap::getTileIndexByCoords(const Ref<KsPoint>& coord) {
    // Example: with 16-pixel tiles and the map at the origin, the point (40, 20) gives row 1,
    // column 2, index widthInTiles + 2. Tiles of no size give -1.
    std::int64_t index = -1;
    if (_scaledTileWidth > 0 && _scaledTileHeight > 0) {
        const double row = std::trunc((coord->y - y) / _scaledTileHeight);
        const double column = std::trunc((coord->x - x) / _scaledTileWidth);
        const double cell = row * widthInTiles + column;
        // Far outside the map the index would not fit an Int: it names no cell.
        if (cell >= INT32_MIN && cell <= INT32_MAX) index = static_cast<std::int64_t>(cell);
    }
    coord->putWeak();
    return static_cast<int>(index);
}

Ref<KsPoint> KsTilemap::getTileCoordsByIndex(int index, bool midpoint) {
    // Example: width 40, scaled 16×16 tiles, map at the origin, index 85 gives column 5, row 2, so
    // (80, 32), or (88, 40) with midpoint. A width of 0 puts every index at the map corner.
    const int W = widthInTiles;
    const double column = W > 0 ? index % W : 0;
    const double row = W > 0 ? index / W : 0;
    Ref<KsPoint> point = KsPoint::get(column * _scaledTileWidth + x, row * _scaledTileHeight + y);
    if (midpoint) point->add(_scaledTileWidth * 0.5, _scaledTileHeight * 0.5);
    return point;
}

std::optional<std::vector<Ref<KsPoint>>> KsTilemap::getTileCoords(int index, bool midpoint) {
    // Null when getTileInstances answers null; otherwise one point per cell it lists, in its
    // order.
    std::optional<std::vector<int>> cells = getTileInstances(index);
    if (!cells) return std::nullopt;
    std::vector<Ref<KsPoint>> points;
    points.reserve(cells->size());
    for (int cell : *cells) points.push_back(getTileCoordsByIndex(cell, midpoint));
    return points;
}

// ---------------------------------------------------------------- rays and overlap

bool KsTilemap::ray(const Ref<KsPoint>& start, const Ref<KsPoint>& end, Ref<KsPoint> result,
                    double resolution) {
    // Walks the segment in equal steps no longer than the smaller scaled side over resolution and
    // tests the cell under each sample; true means no solid cell was met. Example: 16×16 tiles,
    // resolution 1 and a segment of length 50 give ceil(50 / 16) = 4 steps of 12.5.
    const double sw = _scaledTileWidth;
    const double sh = _scaledTileHeight;
    const double startX = start->x, startY = start->y;
    const double dx = end->x - startX;
    const double dy = end->y - startY;
    start->putWeak();
    end->putWeak();
    // Tiles of no size hold no wall to cross.
    if (!(sw > 0 && sh > 0)) return true;

    const double step = std::min(sw, sh) / resolution;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const double steps = std::ceil(distance / step);
    if (!(steps > 0)) return true;  // no distance, or no usable step
    const double stepX = dx / steps;
    const double stepY = dy / steps;
    // Samples start one step before the start and in map-local units, so the first pass tests the
    // start point itself.
    double cx = startX - stepX - x;
    double cy = startY - stepY - y;
    const double mapWidth = get_width();
    const double mapHeight = get_height();

    for (double i = 0; i < steps; ++i) {
        cx += stepX;
        cy += stepY;
        // Samples outside the map are skipped, not treated as walls, so a line may leave and
        // re-enter the map.
        if (cx < 0 || cx > mapWidth || cy < 0 || cy > mapHeight) continue;
        const int tx = toInt(std::floor(cx / sw));
        const int ty = toInt(std::floor(cy / sh));
        // On the far edges the sample lies on no cell (it would name the next row's first one).
        if (tx >= widthInTiles || ty >= heightInTiles) continue;
        if (!isSolidValue(cellValue(std::int64_t{ty} * widthInTiles + tx))) continue;

        // The line entered a wall cell: find where it crossed the cell's side.
        const double cornerX = tx * toInt(sw);
        const double cornerY = ty * toInt(sh);
        // From the previous sample, intersects the segment with the cell's vertical side facing it
        // (the right side when moving left), then with its horizontal side; a crossing inside the
        // side's span is written to result, a new point when none is given, and false is returned.
        const double lx = cx - stepX;
        const double ly = cy - stepY;
        double q = cornerX + (dx < 0 ? sw : 0);
        const double ry = ly + stepY * ((q - lx) / stepX);
        if (ry > cornerY && ry < cornerY + sh) {
            if (!result) result = KsPoint::get();
            result->set(q, ry);
            return false;
        }
        q = cornerY + (dy < 0 ? sh : 0);
        const double rx = lx + stepX * ((q - ly) / stepY);
        if (rx > cornerX && rx < cornerX + sw) {
            if (!result) result = KsPoint::get();
            result->set(rx, q);
            return false;
        }
        return true;
    }
    return true;
}

bool KsTilemap::overlapsWithCallback(const Ref<KsObject>& object, const OverlapCallback& callback,
                                     bool flip, const Ref<KsPoint>& position) {
    const double sw = _scaledTileWidth;
    const double sh = _scaledTileHeight;
    if (!(sw > 0 && sh > 0) || !object) return false;
    // A given position stands in for the map's own x and y, so the map can be tested as if it were
    // there.
    const double X = position ? position->x : x;
    const double Y = position ? position->y : y;
    KsObject& o = *object;
    const double ow = o.get_width();
    const double oh = o.get_height();

    // Only cells under the object's box, plus one more row and column, are tested. Example:
    // 16-pixel tiles, map at 0, object at x 20 with width 10 give first column 1 and end column 1
    // + 1 + 1 = 3, so columns 1 and 2.
    const double firstColumn = std::floor((o.x - X) / sw);
    const double firstRow = std::floor((o.y - Y) / sh);
    const int endColumn = clampToInt(firstColumn + std::ceil(ow / sw) + 1, 0, widthInTiles);
    const int endRow = clampToInt(firstRow + std::ceil(oh / sh) + 1, 0, heightInTiles);
    // Cells left of or above the map are outside it: nothing there collides.
    const int startColumn = clampToInt(firstColumn, 0, widthInTiles);
    const int startRow = clampToInt(firstRow, 0, heightInTiles);

    // The map's movement since its last position is handed to each tested tile as its own.
    const double moveX = X - last->x;
    const double moveY = Y - last->y;
    bool result = false;
    for (int r = startRow; r < endRow; ++r) {
        for (int c = startColumn; c < endColumn; ++c) {
            const std::int64_t index = std::int64_t{r} * widthInTiles + c;
            if (index >= static_cast<std::int64_t>(_data.size())) continue;
            KsTile* tile = tileRecord(_data[static_cast<std::size_t>(index)]);
            if (!tile) continue;

            // Every cell of a value shares one record, so the record is sized and moved onto this
            // cell before each test, and its `last` is offset so the tile appears to have moved as
            // the map did.
            tile->set_width(sw);
            tile->set_height(sh);
            tile->x = X + c * tile->width;
            tile->y = Y + r * tile->height;
            tile->last->x = tile->x - moveX;
            tile->last->y = tile->y - moveY;

            // The plain box test decides unless the record blocks some side and a callback is
            // given; then the callback's answer replaces it, with the argument order set by flip.
            bool overlap = o.x + ow > tile->x && o.x < tile->x + tile->width &&
                           o.y + oh > tile->y && o.y < tile->y + tile->height;
            const Ref<KsObject> tileRef(tile);
            if (tile->allowCollisions != NONE && callback)
                overlap = flip ? callback(object, tileRef) : callback(tileRef, object);
            if (!overlap) continue;
            // The record's own callback runs for any overlapping cell, open ones too, when no
            // filter is set or the object is of the filter's class; mapIndex names the cell first.
            if (tile->callbackFunction && (!tile->filter || tile->filter->isInstance(o))) {
                tile->mapIndex = static_cast<int>(index);
                tile->callbackFunction(tileRef, object);
            }
            // Only cells whose record blocks some side make the answer true.
            if (tile->allowCollisions != NONE) result = true;
        }
    }
    return result;
}

// ---------------------------------------------------------------- drawing

Ref<KsTilemapBuffer> KsTilemap::createBuffer(const Ref<KsCamera>& camera) {
    // One buffer per camera, sized from the unscaled tile size, the map size and the current
    // scale, and taking the map's pixel-perfect setting.
    auto buffer = platform::make<KsTilemapBuffer>(_tileWidth, _tileHeight, widthInTiles,
                                                  heightInTiles, camera, scale->x, scale->y);
    buffer->pixelPerfectRender = pixelPerfectRender;
    return buffer;
}

void KsTilemap::draw() {
    // A graphic removed from the cache under the map (a cleared cache, a reset game) is
    // destroyed with its tile frames: nothing is drawn until the map loads one again.
    if (!graphic || graphic->isDestroyed()) return;
    const KsCameraListRef cameras = get_cameras();
    if (cameras) {
        for (std::size_t i = 0; i < cameras->size(); ++i) {
            const Ref<KsCamera> camera = (*cameras)[i];
            if (!camera || !camera->visible || !camera->exists) continue;
            // Buffers are indexed like the camera list and made on first need; a hidden or gone
            // camera leaves its slot as it was.
            if (_buffers.size() <= i) _buffers.resize(i + 1);
            if (!_buffers[i]) _buffers[i] = createBuffer(camera);
            drawTilemap(*_buffers[i], camera);
            KsBasic::visibleCount += 1;
        }
    }
    if (KsG::debugger && KsG::debugger->drawDebug) drawDebug();
}

void KsTilemap::windowStart(const KsTilemapBuffer& buffer, const KsCamera& camera, int& column,
                            int& row) {
    // The first cell the camera sees, from its scroll times the map's scroll factor, clamped so
    // the buffer's window stays inside the grid. Example: scroll 100, factor 1, map at 0, 16-pixel
    // tiles give column floor(100 / 16) = 6, unless widthInTiles − buffer.columns is smaller.
    const double left = camera.scroll->x * scrollFactor->x - x;
    const double top = camera.scroll->y * scrollFactor->y - y;
    column = clampToInt(std::floor(left / _scaledTileWidth), 0,
                        std::max(widthInTiles - buffer.columns, 0));
    row = clampToInt(std::floor(top / _scaledTileHeight), 0,
                     std::max(heightInTiles - buffer.rows, 0));
}

void KsTilemap::drawTilemap(KsTilemapBuffer& buffer, const Ref<KsCamera>& camera) {
    // Tiles of no size or an empty grid draw nothing, which also keeps the divisions in
    // windowStart finite.
    if (!(_scaledTileWidth > 0 && _scaledTileHeight > 0) || widthInTiles <= 0) return;
    KsCamera& view = *camera;
    getScreenPosition(_point, camera);
    // The screen position is scaled by the camera; in pixel-perfect mode it is floored so tiles
    // land on whole pixels.
    _helperPoint->x = _point->x * view.totalScaleX;
    _helperPoint->y = _point->y * view.totalScaleY;
    if (buffer.isPixelPerfectRender(camera)) {
        _helperPoint->x = std::floor(_helperPoint->x);
        _helperPoint->y = std::floor(_helperPoint->y);
    }

    // sw and sh step from cell to cell on screen; fx and fy scale frame offsets, hx and hy the
    // drawn picture.
    const double sw = _scaledTileWidth * view.totalScaleX;
    const double sh = _scaledTileHeight * view.totalScaleY;
    const double fx = scale->x * view.totalScaleX;
    const double fy = scale->y * view.totalScaleY;
    const double hx = fx * tileScaleHack;
    const double hy = fy * tileScaleHack;
    const bool colored = isColored();

    int firstColumn = 0;
    int firstRow = 0;
    windowStart(buffer, view, firstColumn, firstRow);
    // The window shrinks at the map's right and bottom edges: 40 columns, a start of 30 and a
    // 16-column buffer draw 10.
    const int columns = std::min(buffer.columns, widthInTiles - firstColumn);
    const int rows = std::min(buffer.rows, heightInTiles - firstRow);
    // Cells are row * widthInTiles + column: a column past the width would read the next
    // row's cell, which no other check would notice.
    KS_ASSERT(firstColumn >= 0 && firstRow >= 0 && firstColumn + columns <= widthInTiles &&
              firstRow + rows <= heightInTiles);
    KsMatrix& matrix = *_matrix;
    for (int r = 0; r < rows; ++r) {
        const int row = firstRow + r;
        for (int c = 0; c < columns; ++c) {
            const int column = firstColumn + c;
            const KsTile* tile = tileRecord(cellValue(std::int64_t{row} * widthInTiles + column));
            if (!tile || !tile->visible || !tile->frame ||
                tile->frame->type == KsFrameType::EMPTY || tile->frame->isDestroyed())
                continue;
            const KsFrame& frame = *tile->frame;
            // The tile batch draws a tile around its centre point: the record names where the
            // centre of the (maybe trimmed) picture lands, so that the tile covers its cell.
            _point->x = column * sw + _helperPoint->x + (frame.offset->x + frame.center->x) * fx;
            _point->y = row * sh + _helperPoint->y + (frame.offset->y + frame.center->y) * fy;
            matrix.identity();
            // A rotated frame first sets its own matrix, and the scale is applied after it.
            if (frame.angle != 0) tile->frame->prepareFrameMatrix(_matrix);
            matrix.scale(hx, hy);
            // Gets the camera's draw item for this graphic, colouring and blend, then adds the
            // tile's position, frame ID, matrix, colour and alpha to it.
            KsDrawStackItem& item = view.getDrawStackItem(graphic.get(), colored, _blendInt, false);
            item.setDrawData(_point, frame.tileID, _matrix, colored, color, alpha);
        }
    }
    // The buffer records where its window starts in map units and is marked clean.
    buffer.x = firstColumn * _scaledTileWidth;
    buffer.y = firstRow * _scaledTileHeight;
    buffer.dirty = false;
}

void KsTilemap::drawDebugOnCamera(const Ref<KsCamera>& camera) {
    // The camera's place in the global camera list picks the matching buffer; a camera without a
    // buffer gets no outlines.
    if (!camera || !KsG::cameras || !KsG::cameras->list) return;
    const auto& list = *KsG::cameras->list;
    const auto found = std::find(list.begin(), list.end(), camera);
    if (found == list.end()) return;
    const auto i = static_cast<std::size_t>(found - list.begin());
    if (i >= _buffers.size() || !_buffers[i] || !(_scaledTileWidth > 0 && _scaledTileHeight > 0))
        return;
    const KsTilemapBuffer& buffer = *_buffers[i];
    platform::Graphics* graphics = beginDrawDebug(camera);
    if (!graphics) return;

    // The map's screen corner with scroll floored, snapped down to a fifth of a pixel and moved by
    // 0.1 before scaling. Example: x 10, scroll 3.7, factor 1 give floor((10 − 3) × 5) / 5 + 0.1 =
    // 7.1.
    const double left =
        (std::floor((x - std::floor(camera->scroll->x) * scrollFactor->x) * 5) / 5 + 0.1) *
        camera->totalScaleX;
    const double top =
        (std::floor((y - std::floor(camera->scroll->y) * scrollFactor->y) * 5) / 5 + 0.1) *
        camera->totalScaleY;
    const double sw = _scaledTileWidth * camera->totalScaleX;
    const double sh = _scaledTileHeight * camera->totalScaleY;
    int firstColumn = 0;
    int firstRow = 0;
    windowStart(buffer, *camera, firstColumn, firstRow);
    const int columns = std::min(buffer.columns, widthInTiles - firstColumn);
    const int rows = std::min(buffer.rows, heightInTiles - firstRow);
    // As in drawTilemap.
    KS_ASSERT(firstColumn >= 0 && firstRow >= 0 && firstColumn + columns <= widthInTiles &&
              firstRow + rows <= heightInTiles);
    for (int r = firstRow; r < firstRow + rows; ++r) {
        for (int c = firstColumn; c < firstColumn + columns; ++c) {
            const KsTile* tile = tileRecord(cellValue(std::int64_t{r} * widthInTiles + c));
            if (!tile || !tile->visible) continue;
            const int sides = tile->allowCollisions;
            // Outline by sides blocked: none (or a negative value), all sides (ANY), or only some.
            const int outline = sides <= 0     ? OPEN_OUTLINE
                                : sides == ANY ? SOLID_OUTLINE
                                               : PARTLY_SOLID_OUTLINE;
            graphics->lineStyle(1, outline, 0.5);
            graphics->drawRect(left + c * sw, top + r * sh, sw, sh);
        }
    }
    endDrawDebug(camera);
}

void KsTilemap::updateBuffers() {
    // Drops every buffer; the next draw makes new ones sized for the current cameras and scale.
    KsDestroyUtil::destroyArray(_buffers);
    _buffers.clear();
}

void KsTilemap::onGameResize(int, int) {
    const KsCameraListRef cameras = get_cameras();
    if (!cameras) return;
    // Measures each camera's column and row needs with the shared buffer and replaces a camera's
    // buffer only when it has none or those counts changed.
    KsTilemapBuffer& measure = _helperBuffer();
    for (std::size_t i = 0; i < cameras->size(); ++i) {
        const Ref<KsCamera> camera = (*cameras)[i];
        measure.updateColumns(_tileWidth, widthInTiles, scale->x, camera);
        measure.updateRows(_tileHeight, heightInTiles, scale->y, camera);
        if (i < _buffers.size() && _buffers[i] && _buffers[i]->columns == measure.columns &&
            _buffers[i]->rows == measure.rows)
            continue;
        if (_buffers.size() <= i) _buffers.resize(i + 1);
        if (_buffers[i]) _buffers[i]->destroy();
        _buffers[i] = createBuffer(camera);
    }
}

void KsTilemap::setDirty(bool) {
    for (const auto& buffer : _buffers) {
        if (buffer) buffer->dirty = true;
    }
}

std::optional<bool> KsTilemap::set_pixelPerfectRender(std::optional<bool> value) {
    // Existing buffers take the new setting too, since createBuffer copies it only when a buffer
    // is made.
    for (const auto& buffer : _buffers) {
        if (buffer) buffer->pixelPerfectRender = value;
    }
    return KsBaseTilemap::set_pixelPerfectRender(value);
}

double KsTilemap::set_alpha(double value) {
    // Alpha is clamped to [0, 1]: 1.5 becomes 1 and -0.2 becomes 0.
    alpha = std::clamp(value, 0.0, 1.0);
    updateColorTransform();
    return alpha;
}

int KsTilemap::set_color(int value) {
    // The same colour returns early without recomputing the transform.
    if (value == color) return color;
    color = value;
    updateColorTransform();
    return color;
}

void KsTilemap::updateColorTransform() {
    // When isColored() is false every multiplier is 1; otherwise each channel is its byte over 255
    // and alpha is used as it is. Example: colour 0x80FF00 gives red 128 / 255 ≈ 0.502, green 1,
    // blue 0.
    if (!isColored()) {
        colorTransform->redMultiplier = colorTransform->greenMultiplier =
            colorTransform->blueMultiplier = colorTransform->alphaMultiplier = 1;
        return;
    }
    colorTransform->redMultiplier = ((color >> 16) & 0xFF) / 255.0;
    colorTransform->greenMultiplier = ((color >> 8) & 0xFF) / 255.0;
    colorTransform->blueMultiplier = (color & 0xFF) / 255.0;
    colorTransform->alphaMultiplier = alpha;
}

std::optional<platform::BlendMode> KsTilemap::set_blend(std::optional<platform::BlendMode> value) {
    // drawTilemap hands _blendInt to the draw stack, so it is kept in step with the blend value.
    _blendInt = blendModeToTileFlag(value);
    return blend = value;
}

void KsTilemap::setScaleXYCallback(const Ref<KsPoint>& point) {
    // Both axes at once: the X update, then the Y update.
    setScaleXCallback(point);
    setScaleYCallback(point);
}

void KsTilemap::setScaleXCallback(const Ref<KsPoint>&) {
    // The point argument is not read; the update uses scale->x, recomputes the scaled width and
    // map width, and has each existing buffer recount its columns for its camera.
    _scaledTileWidth = _tileWidth * scale->x;
    set_width(widthInTiles * _scaledTileWidth);
    const KsCameraListRef cameras = get_cameras();
    if (!cameras) return;
    for (std::size_t i = 0; i < cameras->size() && i < _buffers.size(); ++i) {
        if (_buffers[i])
            _buffers[i]->updateColumns(_tileWidth, widthInTiles, scale->x, (*cameras)[i]);
    }
}

void KsTilemap::setScaleYCallback(const Ref<KsPoint>&) {
    // As for X: the scaled height, the map height and each buffer's row count follow scale->y.
    _scaledTileHeight = _tileHeight * scale->y;
    set_height(heightInTiles * _scaledTileHeight);
    const KsCameraListRef cameras = get_cameras();
    if (!cameras) return;
    for (std::size_t i = 0; i < cameras->size() && i < _buffers.size(); ++i) {
        if (_buffers[i])
            _buffers[i]->updateRows(_tileHeight, heightInTiles, scale->y, (*cameras)[i]);
    }
}

// ---------------------------------------------------------------- tiles as sprites, camera bounds

Ref<KsSprite> KsTilemap::tileToKsSprite(int X, int Y, int newTile) {
    // A sprite at the cell's world position (unscaled tile size) showing the cell's frame, or a
    // transparent tile when the cell has no visible record with a frame; a newTile of 0 or more
    // then replaces the cell.
    const KsTile* tile = tileRecord(cellValue(std::int64_t{Y} * widthInTiles + X));
    Ref<KsSprite> sprite = platform::create<KsSprite>(X * _tileWidth + x, Y * _tileHeight + y);
    if (tile && tile->visible && tile->frame) {
        sprite->set_frames(KsImageFrame::fromFrame(tile->frame));
    } else {
        sprite->makeGraphic(_tileWidth, _tileHeight, 0x00000000, true);
    }
    sprite->scale->set(scale->x, scale->y);
    sprite->dirty = true;
    if (newTile >= 0) setTile(X, Y, newTile);
    return sprite;
}

void KsTilemap::follow(Ref<KsCamera> camera, int border, bool updateWorld) {
    // A null camera falls back to the main camera; with neither, nothing happens.
    if (!camera) camera = KsG::camera;
    if (!camera) return;
    // Limits scrolling to the map less `border` tiles on each side. Example: a map at 0, 640 wide,
    // with 16-pixel tiles and a border of 1 gives bounds from 16, 608 wide.
    camera->setScrollBoundsRect(x + border * _scaledTileWidth, y + border * _scaledTileHeight,
                                get_width() - border * _scaledTileWidth * 2,
                                get_height() - border * _scaledTileHeight * 2, updateWorld);
}

// ---------------------------------------------------------------- end of life

void KsTilemap::destroy() {
    _flashPoint = nullptr;
    _flashRect = nullptr;
    KsDestroyUtil::destroyArray(_tileObjects);
    KsDestroyUtil::destroyArray(_buffers);
    _helperPoint = nullptr;
    _matrix = nullptr;
    // set_frames(nullptr) only clears frames; set_graphic(nullptr) then gives back this map's use
    // of the graphic.
    set_frames(nullptr);
    set_graphic(nullptr);
    if (scale) scale->destroy();
    scale = nullptr;
    colorTransform = nullptr;
    // Removes the weak binding made in afterConstruct.
    if (KsG::signals && KsG::signals->gameResized)
        KsG::signals->gameResized->remove(
            platform::Callback<void(int, int)>::bindWeak(this, &KsTilemap::onGameResize));
    KsBaseTilemap::destroy();
}

void KsTilemap::registerClass() {
    using platform::Dynamic;
    // Exposes fields, properties and methods to the runtime by name; drawTilemap is wrapped
    // because it takes a buffer by reference, and a missing camera argument passes a null camera.
    platform::ClassInfo::define<KsTilemap>("kestrel.tile.KsTilemap")
        .parent<KsBaseTilemap>()
        .field("tileScaleHack", &KsTilemap::tileScaleHack)
        .field("scale", &KsTilemap::scale)
        .property("frames", &KsTilemap::get_frames, &KsTilemap::set_frames, &KsTilemap::frames)
        .property("graphic", &KsTilemap::get_graphic, &KsTilemap::set_graphic, &KsTilemap::graphic)
        .property("color", &KsTilemap::get_color, &KsTilemap::set_color, &KsTilemap::color)
        .property("alpha", &KsTilemap::get_alpha, &KsTilemap::set_alpha, &KsTilemap::alpha)
        .field("_tileWidth", &KsTilemap::_tileWidth)
        .field("_tileHeight", &KsTilemap::_tileHeight)
        .field("_scaledTileWidth", &KsTilemap::_scaledTileWidth)
        .field("_scaledTileHeight", &KsTilemap::_scaledTileHeight)
        .field("_blendInt", &KsTilemap::_blendInt)
        .method("set_frames", &KsTilemap::set_frames)
        .method("getTileCoords", &KsTilemap::getTileCoords, {Dynamic(true)})
        .method("follow", &KsTilemap::follow, {Dynamic(), Dynamic(0), Dynamic(false)})
        .method("tileToKsSprite", &KsTilemap::tileToKsSprite, {Dynamic(0)})
        .method("updateBuffers", &KsTilemap::updateBuffers)
        .method("drawTilemap",
                [](KsTilemap& map, const std::vector<Dynamic>& args) {
                    // Without a buffer there is no window to draw.
                    auto buffer = args.empty() ? nullptr : args[0].as<KsTilemapBuffer>();
                    if (buffer) {
                        map.drawTilemap(*buffer,
                                        args.size() > 1 ? args[1].as<KsCamera>() : Ref<KsCamera>());
                    }
                    return Dynamic();
                })
        .method("createBuffer", &KsTilemap::createBuffer)
        .method("onGameResize", &KsTilemap::onGameResize)
        .method("set_graphic", &KsTilemap::set_graphic)
        .method("set_alpha", &KsTilemap::set_alpha)
        .method("set_color", &KsTilemap::set_color)
        .method("updateColorTransform", &KsTilemap::updateColorTransform)
        .method("set_blend", &KsTilemap::set_blend)
        .method("setScaleXYCallback", &KsTilemap::setScaleXYCallback)
        .method("setScaleXCallback", &KsTilemap::setScaleXCallback)
        .method("setScaleYCallback", &KsTilemap::setScaleYCallback)
        .method("set_pixelPerfectRender", &KsTilemap::set_pixelPerfectRender);
}

}  // namespace kestrel
