/*
 * Registers the tilemap, tile, tile-buffer, tile-block and auto-graphic classes by name in one
 * call. It also registers the auto-tiling values first and the base tilemap ahead of KsTilemap.
 */
#include "engine/extras/TileClasses.h"

#include "engine/extras/GraphicAuto.h"
#include "engine/extras/KsBaseTilemap.h"
#include "engine/extras/KsTile.h"
#include "engine/extras/KsTileblock.h"
#include "engine/extras/KsTilemap.h"
#include "engine/extras/KsTilemapAutoTiling.h"
#include "engine/extras/KsTilemapBuffer.h"

namespace kestrel {

void registerTileClasses() {
    registerKsTilemapAutoTiling();
    KsBaseTilemap::registerClass();
    KsTilemap::registerClass();
    KsTile::registerClass();
    KsTilemapBuffer::registerClass();
    KsTileblock::registerClass();
    GraphicAuto::registerClass();
    GraphicAutoAlt::registerClass();
}

}  // namespace kestrel
