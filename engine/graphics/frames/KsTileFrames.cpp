/*
 * Cuts grids of tile frames out of graphics and atlas frames, and finds grids already cut. Each
 * cutting maker asks findFrame first, which walks the graphic's TILES collections and uses equals
 * to compare tile size, region or atlas frame, and spacing, after filling in the same defaults the
 * makers use. A new KsTileFrames registers itself with the graphic when constructed. fromGraphic
 * then adds one sprite-sheet frame per cell, while fromFrame adds atlas or empty frames clipped
 * from a trimmed, maybe turned picture. fromFrames and fromAtlasByPrefix instead gather existing
 * frames into one row.
 */
#include "engine/graphics/frames/KsTileFrames.h"

#include <algorithm>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsClippedFrames.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/util/KsBitmapDataUtil.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::Ref;
using platform::toInt;

KsTileFrames::KsTileFrames(KsGraphic* parent)
    : KsFramesCollection(parent, KsFrameCollectionType::TILES()) {}

KsTileFrames::~KsTileFrames() = default;

bool KsTileFrames::equals(const Ref<KsPoint>& tileSize, const Ref<KsRect>& region,
                          const Ref<KsFrame>& atlasFrame, const Ref<KsPoint>& tileSpacing) {
    // A grid with neither region nor atlas frame, such as one from fromFrames, never matches, so
    // findFrame never returns it.
    if (!this->region && !this->atlasFrame) return false;
    Ref<KsRect> wantedRegion = region;
    // An atlas frame stands for its stored rectangle; otherwise a missing region means the whole
    // parent, or 0×0 when there is no parent.
    if (atlasFrame) {
        wantedRegion = atlasFrame->frame;
    } else if (!wantedRegion) {
        wantedRegion = KsRect::ksRect();
        wantedRegion->set(0, 0, parent ? parent->width : 0, parent ? parent->height : 0);
    }
    Ref<KsPoint> wantedSpacing = tileSpacing;
    if (!wantedSpacing) {
        wantedSpacing = KsPoint::ksPoint();
        wantedSpacing->set(0, 0);
    }
    // The atlas frame must be the same reference on both sides, so a null one matches only a grid
    // made without one.
    return atlasFrame == this->atlasFrame && this->region && wantedRegion &&
           this->region->equals(wantedRegion) && this->tileSize &&
           this->tileSize->equals(tileSize) && this->tileSpacing &&
           this->tileSpacing->equals(wantedSpacing);
}

Ref<KsTileFrames> KsTileFrames::findFrame(const Ref<KsGraphic>& graphic,
                                          const Ref<KsPoint>& tileSize, const Ref<KsRect>& region,
                                          const Ref<KsFrame>& atlasFrame,
                                          const Ref<KsPoint>& tileSpacing) {
    for (const Ref<KsFramesCollection>& collection :
         graphic->getFramesCollections(KsFrameCollectionType::TILES())) {
        Ref<KsTileFrames> tiles = collection.as<KsTileFrames>();
        if (tiles && tiles->equals(tileSize, region, atlasFrame, tileSpacing)) return tiles;
    }
    return nullptr;
}

namespace {
// How many steps of `step` fit in `length` plus one trailing gap; 1 for a zero tile size.
int countCells(int length, int tile, int space) {
    if (tile == 0) return 1;
    int step = tile + space;
    // One `space` is added to the length so the last tile needs no gap after it. For example,
    // length 100, tile 16 and space 2 give 102 / 18 ≈ 5.67: five tiles with four gaps take 88
    // pixels, while six would take 106. A step of 0 gives 0, and a negative quotient is held at 0.
    return step == 0 ? 0 : std::max(0, toInt(static_cast<double>(length + space) / step));
}
}  // namespace

Ref<KsTileFrames> KsTileFrames::fromGraphic(const Ref<KsGraphic>& graphic,
                                            const Ref<KsPoint>& tileSize, Ref<KsRect> region,
                                            Ref<KsPoint> tileSpacing) {
    if (!graphic) return nullptr;
    // The lookup sees the region and spacing as passed, before the defaults below are filled in.
    if (Ref<KsTileFrames> found = findFrame(graphic, tileSize, region, nullptr, tileSpacing))
        return found;

    if (region) {
        // This widens the caller's region object itself, which the grid then keeps as `region`.
        if (region->width == 0) region->width = graphic->width - region->x;
        if (region->height == 0) region->height = graphic->height - region->y;
    } else {
        region = KsRect::get(0, 0, graphic->width, graphic->height);
    }
    if (!tileSpacing) tileSpacing = KsPoint::get(0, 0);

    Ref<KsTileFrames> tiles = platform::make<KsTileFrames>(graphic.get());
    tiles->region = region;
    tiles->tileSize = tileSize;
    tiles->tileSpacing = tileSpacing;

    const int regionX = toInt(region->x), regionY = toInt(region->y);
    const int tileWidth = toInt(tileSize->x), tileHeight = toInt(tileSize->y);
    const int spaceX = toInt(tileSpacing->x), spaceY = toInt(tileSpacing->y);
    const int stepX = tileWidth + spaceX, stepY = tileHeight + spaceY;
    const int numRows = countCells(toInt(region->height), tileHeight, spaceY);
    const int numCols = countCells(toInt(region->width), tileWidth, spaceX);
    // Cells go row by row from the region's corner. Region (0, 0, 64, 32) with 16×16 tiles and no
    // spacing gives 4 columns and 2 rows, and frame 5 is row 1, column 1 at (16, 16). Each call
    // gets a fresh rectangle because the frame keeps it.
    for (int j = 0; j < numRows; ++j) {
        for (int i = 0; i < numCols; ++i) {
            tiles->addSpriteSheetFrame(
                KsRect::get(regionX + i * stepX, regionY + j * stepY, tileWidth, tileHeight));
        }
    }
    tiles->numRows = numRows;
    tiles->numCols = numCols;
    return tiles;
}

Ref<KsTileFrames> KsTileFrames::fromRectangle(const platform::Dynamic& source,
                                              const Ref<KsPoint>& tileSize,
                                              const Ref<KsRect>& region,
                                              const Ref<KsPoint>& tileSpacing) {
    Ref<KsGraphic> graphic = KsG::bitmap->add(source);
    if (!graphic) return nullptr;
    return fromGraphic(graphic, tileSize, region, tileSpacing);
}

Ref<KsTileFrames> KsTileFrames::fromBitmapWithSpacings(const platform::Dynamic& source,
                                                       const Ref<KsPoint>& tileSize,
                                                       const Ref<KsPoint>& tileSpacing,
                                                       const Ref<KsRect>& region) {
    Ref<KsGraphic> graphic = KsG::bitmap->add(source);
    if (!graphic) return nullptr;
    // The key is built from the source's cache key (the text "null" for a graphic without one),
    // the tile size, the spacing and the region; the spaced copy is looked up under it before one
    // is built.
    std::string key = KsG::bitmap->getKeyWithSpacings(graphic->key.value_or("null"), tileSize,
                                                      tileSpacing, region);
    Ref<KsGraphic> spaced = KsG::bitmap->get(key);
    if (!spaced) {
        Ref<platform::BitmapData> surface =
            KsBitmapDataUtil::addSpacing(graphic->bitmap, tileSize, tileSpacing, region);
        // A tile size the spacing cannot be built for gives no grid.
        if (!surface) return nullptr;
        spaced = KsG::bitmap->add(platform::Dynamic(surface), false, key);
    }
    // The region was already passed to addSpacing and to the key, so the grid here is cut from the
    // whole spaced graphic, with the same spacing.
    return fromRectangle(platform::Dynamic(spaced), tileSize, nullptr, tileSpacing);
}

Ref<KsTileFrames> KsTileFrames::fromFrame(const Ref<KsFrame>& frame, const Ref<KsPoint>& tileSize,
                                          Ref<KsPoint> tileSpacing) {
    Ref<KsGraphic> graphic(frame->parent);
    if (!graphic) return nullptr;
    if (Ref<KsTileFrames> found = findFrame(graphic, tileSize, nullptr, frame, tileSpacing))
        return found;

    if (!tileSpacing) tileSpacing = KsPoint::get(0, 0);
    Ref<KsTileFrames> tiles = platform::make<KsTileFrames>(graphic.get());
    tiles->atlasFrame = frame;
    tiles->region = frame->frame;
    tiles->tileSize = tileSize;
    tiles->tileSpacing = tileSpacing;

    const int pictureWidth = toInt(frame->sourceSize->x),
              pictureHeight = toInt(frame->sourceSize->y);
    const int spaceX = toInt(tileSpacing->x), spaceY = toInt(tileSpacing->y);
    const int tileWidth = toInt(tileSize->x), tileHeight = toInt(tileSize->y);
    const int stepX = tileWidth + spaceX, stepY = tileHeight + spaceY;

    const bool turned = frame->type == KsFrameType::ROTATED;
    const int angle = turned ? frame->angle : KsFrameAngle::ANGLE_0;
    // `clip` is where the stored pixels lie inside the full picture: at `offset`, with width and
    // height swapped for a turned frame, since the atlas stores it turned.
    Ref<KsRect> clip = platform::make<KsRect>(frame->offset->x, frame->offset->y,
                                              turned ? frame->frame->height : frame->frame->width,
                                              turned ? frame->frame->width : frame->frame->height);
    Ref<KsRect> cell = platform::make<KsRect>(0, 0, tileWidth, tileHeight);

    const int numRows = countCells(pictureHeight, tileHeight, spaceY);
    const int numCols = countCells(pictureWidth, tileWidth, spaceX);
    for (int j = 0; j < numRows; ++j) {
        for (int i = 0; i < numCols; ++i) {
            cell->x = i * stepX;
            cell->y = j * stepY;
            Ref<KsRect> part = clip->intersection(cell);
            // A cell wholly outside the trimmed pixels becomes an empty frame of the tile's size,
            // reusing `part` as that size.
            if (part->width == 0 || part->height == 0) {
                part->set(0, 0, tileWidth, tileHeight);
                tiles->addEmptyFrame(part);
                continue;
            }
            // Take a 64×64 picture with 40×30 pixels at offset (10, 20), unturned, cut into 32×32
            // tiles. Cell (32, 0) gives part (32, 20, 18, 12) and tile offset (0, 20), the gap
            // between the cell's corner and its pixels.
            Ref<KsRect> stored = KsRect::get(part->x, part->y, part->width, part->height);
            Ref<KsPoint> tileOffset = KsPoint::get(part->x - cell->x, part->y - cell->y);
            // `stored` is in picture coordinates here. It goes to toSheetRect with the clip, the
            // angle and the frame's atlas rectangle, and the result is what addAtlasFrame
            // registers.
            KsClippedFrames::toSheetRect(*stored, *clip, angle, *frame->frame);
            tiles->addAtlasFrame(stored, KsPoint::get(tileWidth, tileHeight), tileOffset,
                                 std::nullopt, angle);
        }
    }
    tiles->numRows = numRows;
    tiles->numCols = numCols;
    return tiles;
}

Ref<KsTileFrames> KsTileFrames::fromFrames(const std::vector<Ref<KsFrame>>& frames) {
    if (frames.empty()) return nullptr;
    const Ref<KsFrame>& first = frames.front();
    // Every frame must share the first one's graphic and source size, else no grid is made.
    for (const Ref<KsFrame>& frame : frames) {
        if (frame->parent != first->parent || !frame->sourceSize->equals(first->sourceSize))
            return nullptr;
    }
    Ref<KsTileFrames> tiles = platform::make<KsTileFrames>(first->parent);
    tiles->tileSize = KsPoint::get(first->sourceSize->x, first->sourceSize->y);
    tiles->tileSpacing = KsPoint::get(0, 0);
    tiles->numCols = static_cast<int>(frames.size());
    tiles->numRows = 1;
    // Frames are put straight into the lists, not through the add operations, so no new tiles are
    // registered; a repeated name keeps the last frame in framesHash.
    for (const Ref<KsFrame>& frame : frames) {
        tiles->frames.push_back(frame);
        if (frame->name) tiles->framesHash[*frame->name] = frame;
    }
    return tiles;
}

Ref<KsTileFrames> KsTileFrames::fromAtlasByPrefix(const Ref<KsFramesCollection>& atlas,
                                                  const std::string& prefix) {
    std::vector<Ref<KsFrame>> matching;
    for (const Ref<KsFrame>& frame : atlas->frames) {
        if (frame->name && frame->name->starts_with(prefix)) matching.push_back(frame);
    }
    if (matching.empty()) return nullptr;

    const std::string& firstName = *matching.front()->name;
    // The postfix runs from the first dot after the prefix to the end of the first matching name:
    // prefix "run_" with "run_007.png" gives 4. Without a dot it is 0.
    std::size_t dot = firstName.find('.', prefix.size());
    std::size_t postfixLength = dot == std::string::npos ? 0 : firstName.size() - dot;
    // These are shared statics of KsAnimationController, set just before the sort that calls its
    // frameSortFunction, and left set afterwards.
    KsAnimationController::prefixLength = static_cast<int>(prefix.size());
    KsAnimationController::postfixLength = static_cast<int>(postfixLength);
    // A stable sort keeps atlas order among frames the sort function ranks equal.
    std::stable_sort(matching.begin(), matching.end(),
                     [](const Ref<KsFrame>& a, const Ref<KsFrame>& b) {
                         return KsAnimationController::frameSortFunction(a, b) < 0;
                     });
    return fromFrames(matching);
}

void KsTileFrames::destroy() {
    KsFramesCollection::destroy();
    atlasFrame.reset();
    region.reset();
    tileSize.reset();
    tileSpacing.reset();
}

void KsTileFrames::registerClass() {
    using platform::Dynamic;
    // The Dynamic() lists give script calls null defaults for the trailing optional arguments.
    platform::ClassInfo::define<KsTileFrames>("kestrel.graphics.frames.KsTileFrames")
        .parent<KsFramesCollection>()
        .field("atlasFrame", &KsTileFrames::atlasFrame)
        .field("region", &KsTileFrames::region)
        .field("tileSize", &KsTileFrames::tileSize)
        .field("tileSpacing", &KsTileFrames::tileSpacing)
        .field("numRows", &KsTileFrames::numRows)
        .field("numCols", &KsTileFrames::numCols)
        .method("equals", &KsTileFrames::equals, {Dynamic(), Dynamic(), Dynamic()})
        .staticMethod("findFrame", &KsTileFrames::findFrame, {Dynamic(), Dynamic(), Dynamic()})
        .staticMethod("fromGraphic", &KsTileFrames::fromGraphic, {Dynamic(), Dynamic()})
        .staticMethod("fromRectangle", &KsTileFrames::fromRectangle, {Dynamic(), Dynamic()})
        .staticMethod("fromBitmapWithSpacings", &KsTileFrames::fromBitmapWithSpacings, {Dynamic()})
        .staticMethod("fromFrame", &KsTileFrames::fromFrame, {Dynamic()})
        .staticMethod("fromFrames", &KsTileFrames::fromFrames)
        .staticMethod("fromAtlasByPrefix", &KsTileFrames::fromAtlasByPrefix)
        .constructor<KsGraphic*>();
}

}  // namespace kestrel
