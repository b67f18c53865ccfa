/*
 * Makes a solid block sprite. The constructor only stores the size; afterConstruct then builds the
 * transparent picture and switches off updating and movement. The block therefore stays where it
 * is placed and collides as one box.
 */
#include "engine/extras/KsTileblock.h"

#include "engine/graphics/KsAnimationController.h"
#include "engine/graphics/KsFrame.h"
#include "engine/graphics/KsFramesCollection.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

// The width and height wait here until afterConstruct, because the graphic is made there.
KsTileblock::KsTileblock(int X, int Y, int Width, int Height)
    : KsSprite(X, Y), _blockWidth(Width), _blockHeight(Height) {}

KsTileblock::~KsTileblock() = default;

void KsTileblock::afterConstruct() {
    KsSprite::afterConstruct();
    // A colour of 0x00000000 has zero alpha, so the block shows nothing until something is drawn
    // into it.
    makeGraphic(_blockWidth, _blockHeight, 0x00000000, true);
    // Inactive, so it skips its own update. Immovable, so collisions push only the other side.
    // moves is false, so no velocity is ever applied.
    set_active(false);
    set_immovable(true);
    moves = false;
}

void KsTileblock::registerClass() {
    platform::ClassInfo::define<KsTileblock>("kestrel.tile.KsTileblock")
        .parent<KsSprite>()
        .constructor<int, int, int, int>({platform::Dynamic(0), platform::Dynamic(0), platform::Dynamic(0),
                                          platform::Dynamic(0)});
}

}  // namespace kestrel
