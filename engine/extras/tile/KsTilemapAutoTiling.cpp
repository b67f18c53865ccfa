/*
 * Registers KsTilemapAutoTiling with the runtime enum registry under a dotted name, listing its
 * values in declaration order.
 */
#include "engine/extras/tile/KsTilemapAutoTiling.h"

#include "platform/runtime/EnumInfo.h"

namespace kestrel {

void registerKsTilemapAutoTiling() {
    platform::EnumInfo::definePlain<KsTilemapAutoTiling>("kestrel.tile.KsTilemapAutoTiling",
                                                         {"OFF", "AUTO", "ALT"});
}

}  // namespace kestrel
