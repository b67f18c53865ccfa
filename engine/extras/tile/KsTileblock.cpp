/*
 * Fills a fixed-size sprite with tiles from a sheet. The set-up step makes a transparent picture
 * of the requested size and switches off updating and movement. loadTiles turns a graphic into
 * tile frames and hands them to loadFrames, which grows the picture to whole tiles and stamps a
 * random frame into each place through one helper sprite. setTile later stamps a chosen frame
 * through that same sprite, and destroy disposes it.
 */
#include "engine/extras/tile/KsTileblock.h"

#include <algorithm>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsTileFrames.h"
#include "engine/graphics/util/KsSpriteUtil.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRandom.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::Ref;
using platform::toInt;

KsTileblock::KsTileblock(int X, int Y, int Width, int Height)
    : KsSprite(X, Y), _blockWidth(Width), _blockHeight(Height) {}

KsTileblock::~KsTileblock() = default;

void KsTileblock::afterConstruct() {
    KsSprite::afterConstruct();
    makeGraphic(_blockWidth, _blockHeight, 0x00000000, true);
    set_active(false);
    set_immovable(true);
    moves = false;
}

Ref<KsTileblock> KsTileblock::loadTiles(const platform::Dynamic& tileGraphic, int tileWidth,
                                        int tileHeight, int empties) {
    // A null graphic, or one the bitmap cache cannot add, leaves the block as it is.
    if (tileGraphic.isNull()) return Ref<KsTileblock>(this);
    const Ref<KsGraphic> sheet = KsG::bitmap->add(tileGraphic);
    if (!sheet) return Ref<KsTileblock>(this);
    // Example: a 64×16 sheet with both sizes 0 gives 16×16 tiles; a given width of 32 with height
    // 0 gives min(32, 16) = 16.
    if (tileWidth == 0) tileWidth = std::min(sheet->width, sheet->height);
    if (tileHeight == 0) tileHeight = std::min(tileWidth, sheet->height);
    return loadFrames(KsTileFrames::fromGraphic(sheet, KsPoint::get(tileWidth, tileHeight)),
                      empties);
}

Ref<KsTileblock> KsTileblock::loadFrames(const Ref<KsTileFrames>& tileFrames, int empties) {
    if (!tileFrames) return Ref<KsTileblock>(this);
    if (!tileSprite) tileSprite = platform::create<KsSprite>();
    tileSprite->set_frames(tileFrames);
    const int tw = toInt(tileSprite->width);
    const int th = toInt(tileSprite->height);
    // Tiles of no size have no places to fill.
    if (tw <= 0 || th <= 0) return Ref<KsTileblock>(this);
    const int choices = tileSprite->numFrames + empties;

    const int blockWidth = toInt(width);
    const int blockHeight = toInt(height);
    // Rounds each side up to whole tiles: a width of 50 with 16-pixel tiles gives toInt(50 / 16 +
    // 1) * 16 = 64, while 48 stays 48.
    const int grownWidth = blockWidth % tw != 0 ? toInt(width / tw + 1) * tw : blockWidth;
    const int grownHeight = blockHeight % th != 0 ? toInt(height / th + 1) * th : blockHeight;
    // A grown block needs a new, larger picture; otherwise the existing one is cleared, so an
    // earlier fill does not show through.
    if (grownWidth != blockWidth || grownHeight != blockHeight) {
        set_width(grownWidth);
        set_height(grownHeight);
        makeGraphic(grownWidth, grownHeight, 0x00000000, true);
    } else {
        KsSpriteUtil::fill(Ref<KsSprite>(this), 0x00000000);
    }

    const int columns = toInt(width / tw);
    const int rows = toInt(height / th);
    for (int row = 0, destinationY = 0; row < rows; ++row, destinationY += th) {
        for (int column = 0, destinationX = 0; column < columns; ++column, destinationX += tw) {
            // A place stays empty when the draw times choices is at most `empties`: with 4 frames
            // and 1 empty, about one place in five stays transparent.
            if (KsG::random->float_() * choices > empties) {
                tileSprite->animation->randomFrame();
                tileSprite->calcFrame(true);
                stamp(tileSprite, destinationX, destinationY);
            }
        }
    }
    // The frame's bitmaps were made before the stamping, so they are destroyed and the sprite is
    // marked dirty.
    if (frame) frame->destroyBitmaps();
    dirty = true;
    return Ref<KsTileblock>(this);
}

void KsTileblock::setTile(int X, int Y, int frameNumber) {
    // X and Y are tile places, scaled by the helper sprite's size; nothing happens before a
    // loadFrames call has made that sprite.
    if (!tileSprite) return;
    tileSprite->animation->set_frameIndex(frameNumber);
    stamp(tileSprite, X * toInt(tileSprite->width), Y * toInt(tileSprite->height));
    dirty = true;
}

void KsTileblock::destroy() {
    // The helper sprite belongs to the block, so it is destroyed before the base sprite's
    // teardown.
    if (tileSprite) tileSprite->destroy();
    tileSprite = nullptr;
    KsSprite::destroy();
}

void KsTileblock::registerClass() {
    using platform::Dynamic;
    platform::ClassInfo::define<KsTileblock>("kestrel.tile.KsTileblock")
        .parent<KsSprite>()
        .field("tileSprite", &KsTileblock::tileSprite)
        .method("loadTiles", &KsTileblock::loadTiles, {Dynamic(0), Dynamic(0), Dynamic(0)})
        .method("loadFrames", &KsTileblock::loadFrames, {Dynamic(0)})
        .method("setTile", &KsTileblock::setTile)
        .constructor<int, int, int, int>({Dynamic(0), Dynamic(0), Dynamic(0), Dynamic(0)});
}

}  // namespace kestrel
