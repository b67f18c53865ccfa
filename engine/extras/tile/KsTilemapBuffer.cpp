/*
 * Sizes the window of tiles a tilemap draws for one camera. The constructor runs updateColumns and
 * then updateRows, and each of them counts tiles with windowTiles, stores the window's pixel size
 * and marks the buffer dirty. isPixelPerfectRender uses the buffer's own setting first and the
 * camera's second. registerClass exposes the fields, methods and defaults to the runtime.
 */
#include "engine/extras/tile/KsTilemapBuffer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::Ref;

namespace {

// Tiles of `tileSize` screen pixels that cover `viewSize` pixels wherever the view starts, at
// most `tilesInMap`. A tile of no size covers nothing, so the whole map is the window.
int windowTiles(double viewSize, double tileSize, int tilesInMap) {
    // A negative map size counts as zero tiles.
    tilesInMap = std::max(tilesInMap, 0);
    // Written as a negated comparison so that a NaN tile size also takes this branch.
    if (!(tileSize > 0)) return tilesInMap;
    // The extra tile covers a view that starts partway into a tile. Example: a 320-pixel view with
    // 16-pixel tiles at scale 2 gives ceil(320 / 32) + 1 = 11, and a map 8 tiles wide cuts that to
    // 8.
    const double fit = std::ceil(viewSize / tileSize) + 1;
    // Compares as doubles, so toInt only converts a value below tilesInMap.
    return fit < tilesInMap ? platform::toInt(fit) : tilesInMap;
}

}  // namespace

KsTilemapBuffer::KsTilemapBuffer() = default;

KsTilemapBuffer::KsTilemapBuffer(int tileWidth, int tileHeight, int widthInTiles, int heightInTiles,
                                 const Ref<KsCamera>& camera, double scaleX, double scaleY) {
    updateColumns(tileWidth, widthInTiles, scaleX, camera);
    updateRows(tileHeight, heightInTiles, scaleY, camera);
    dirty = true;
}

void KsTilemapBuffer::updateColumns(int tileWidth, int widthInTiles, double scaleX,
                                    Ref<KsCamera> camera) {
    // If there is no camera here or in KsG::camera, the view is 0, which gives one column when the
    // map has any.
    if (!camera) camera = KsG::camera;
    const double view = camera ? camera->width : 0;
    columns = windowTiles(view, scaleX * tileWidth, widthInTiles);
    // Example: 16-pixel tiles, 8 columns and scale 2 give 256 pixels.
    width = platform::toInt(tileWidth * columns * scaleX);
    dirty = true;
}

void KsTilemapBuffer::updateRows(int tileHeight, int heightInTiles, double scaleY,
                                 Ref<KsCamera> camera) {
    if (!camera) camera = KsG::camera;
    const double view = camera ? camera->height : 0;
    rows = windowTiles(view, scaleY * tileHeight, heightInTiles);
    height = platform::toInt(tileHeight * rows * scaleY);
    dirty = true;
}

bool KsTilemapBuffer::isPixelPerfectRender(const Ref<KsCamera>& camera) {
    // An explicit setting wins, even when it is false.
    if (pixelPerfectRender) return *pixelPerfectRender;
    const Ref<KsCamera>& view = camera ? camera : KsG::camera;
    // Without any camera, the answer is false.
    return view && view->pixelPerfectRender;
}

void KsTilemapBuffer::registerClass() {
    platform::ClassInfo::define<KsTilemapBuffer>("kestrel.tile.KsTilemapBuffer")
        .field("x", &KsTilemapBuffer::x)
        .field("y", &KsTilemapBuffer::y)
        .field("width", &KsTilemapBuffer::width)
        .field("height", &KsTilemapBuffer::height)
        .field("dirty", &KsTilemapBuffer::dirty)
        .field("rows", &KsTilemapBuffer::rows)
        .field("columns", &KsTilemapBuffer::columns)
        .method("destroy", &KsTilemapBuffer::destroy)
        .method("updateColumns", &KsTilemapBuffer::updateColumns,
                {platform::Dynamic(1.0), platform::Dynamic()})
        .method("updateRows", &KsTilemapBuffer::updateRows,
                {platform::Dynamic(1.0), platform::Dynamic()})
        .method("isPixelPerfectRender", &KsTilemapBuffer::isPixelPerfectRender,
                {platform::Dynamic()})
        .field("pixelPerfectRender", &KsTilemapBuffer::pixelPerfectRender)
        .constructor<int, int, int, int, Ref<KsCamera>, double, double>(
            {platform::Dynamic(0), platform::Dynamic(0), platform::Dynamic(0), platform::Dynamic(0),
             platform::Dynamic(), platform::Dynamic(1.0), platform::Dynamic(1.0)});
}

}  // namespace kestrel
