/*
 * Builds and tears down the per-value tile records. The constructor only stores the owner, the
 * value, the size and the visible and collision flags. afterConstruct applies them once the object
 * set-up has run and makes the record immovable and not moving. destroy drops the callback, the
 * owner link and the frame before the base teardown.
 */
#include "engine/extras/tile/KsTile.h"

#include "engine/extras/tile/KsTilemap.h"
#include "engine/graphics/frames/KsFrame.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

KsTile::KsTile(KsTilemap* owner, int value, double width, double height, bool visible,
               int collisions)
    : KsObject(0, 0, width, height),
      tilemap(owner),
      index(value),
      _initialVisible(visible),
      _initialAllowCollisions(collisions) {}

void KsTile::afterConstruct() {
    KsObject::afterConstruct();
    immovable = true;
    moves = false;
    // Applied after KsObject::afterConstruct, so any value the base set-up assigns is replaced by
    // the one given to the constructor.
    set_visible(_initialVisible);
    allowCollisions = _initialAllowCollisions;
}

void KsTile::destroy() {
    callbackFunction = nullptr;
    tilemap = nullptr;
    frame = nullptr;
    KsObject::destroy();
}

void KsTile::registerClass() {
    platform::ClassInfo::define<KsTile>("kestrel.tile.KsTile")
        .parent<KsObject>()
        .field("index", &KsTile::index)
        .field("mapIndex", &KsTile::mapIndex)
        .field("frame", &KsTile::frame)
        .field("filter", &KsTile::filter)
        .field("callbackFunction", &KsTile::callbackFunction)
        .constructor<KsTilemap*, int, double, double, bool, int>(
            {platform::Dynamic(), platform::Dynamic(0), platform::Dynamic(0.0),
             platform::Dynamic(0.0), platform::Dynamic(true), platform::Dynamic(0)});
}

}  // namespace kestrel
