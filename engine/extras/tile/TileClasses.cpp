/*
 * Registers the tile classes with the runtime, one call each. The auto-tiling module registers
 * through its own free function, not a static registerClass.
 */
#include "engine/extras/tile/TileClasses.h"

#include "engine/extras/tile/GraphicAuto.h"
#include "engine/extras/tile/KsBaseTilemap.h"
#include "engine/extras/tile/KsTile.h"
#include "engine/extras/tile/KsTileblock.h"
#include "engine/extras/tile/KsTilemap.h"
#include "engine/extras/tile/KsTilemapAutoTiling.h"
#include "engine/extras/tile/KsTilemapBuffer.h"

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
