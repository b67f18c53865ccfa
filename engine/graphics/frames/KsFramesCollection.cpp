/*
 * Holds one graphic's frames in order, with a name lookup for named atlas frames. The constructor
 * adds the collection to its graphic. Each add method creates a frame, appends it and, apart from
 * empty frames, registers its stored rectangle as a tile on the graphic's tile sheet.
 * `addAtlasFrame` also returns an existing frame of the same name and refuses rectangles that fall
 * outside the graphic. `destroy` destroys every frame and drops the graphic and kind.
 */
#include "engine/graphics/frames/KsFramesCollection.h"

#include <cmath>

#include "engine/graphics/frames/KsEmptyFrame.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsRotatedFrame.h"
#include "engine/graphics/tile/KsTilesheet.h"
#include "platform/runtime/Convert.h"
#include "engine/math/KsMath.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "engine/math/util/KsStringUtil.h"
#include "engine/math/util/LabelValuePair.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Trace.h"

namespace kestrel {

using platform::Ref;

// Registration wraps `this` in a Ref while it is still being constructed. With a null parent the
// collection is not registered anywhere.
KsFramesCollection::KsFramesCollection(KsGraphic* parent, KsFrameCollectionType::Value type)
    : parent(parent), type(std::move(type)) {
    if (parent) parent->addFrameCollection(Ref<KsFramesCollection>(this));
}

KsFramesCollection::~KsFramesCollection() = default;

Ref<KsFrame> KsFramesCollection::getByName(const std::string& name) {
    // Only named frames from `addAtlasFrame` are hashed. Empty and sprite-sheet frames can be
    // reached only by index or by `getIndexByName`.
    auto found = framesHash.find(name);
    return found == framesHash.end() ? nullptr : found->second;
}

Ref<KsFrame> KsFramesCollection::getByIndex(int index) {
    // An index out of range gives null instead of failing.
    if (index < 0 || index >= get_numFrames()) return nullptr;
    return frames[index];
}

// Optional names are compared, so passing no name finds the first unnamed frame. The search is
// linear and returns the first match.
int KsFramesCollection::getIndexByName(const std::optional<std::string>& name) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i]->name == name) return static_cast<int>(i);
    }
    return -1;
}

// Frames are matched by identity.
int KsFramesCollection::getFrameIndex(const Ref<KsFrame>& frame) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] == frame) return static_cast<int>(i);
    }
    return -1;
}

void KsFramesCollection::destroy() {
    // Each frame is destroyed, so any outside reference that remains sees `isDestroyed` as true.
    for (const Ref<KsFrame>& frame : frames) frame->destroy();
    frames.clear();
    framesHash.clear();
    parent = nullptr;
    type.reset();
}

int KsFramesCollection::registerTile(const KsRect& rect) {
    // Without a graphic there is no sheet, and -1 means no tile.
    if (!parent) return -1;
    platform::Rectangle tileRect(rect.x, rect.y, rect.width, rect.height);
    // The tile's center is the middle of the stored rectangle. Example: a 20x10 tile gets center
    // (10,5).
    platform::Point tileCenter(0.5 * rect.width, 0.5 * rect.height);
    return parent->get_tilesheet()->addTileRect(tileRect, &tileCenter);
}

Ref<KsFrame> KsFramesCollection::addEmptyFrame(const Ref<KsRect>& size) {
    // An empty frame gets a zero rectangle, no tile and no hash entry. Only its source size is
    // taken from `size`.
    Ref<KsFrame> frame = platform::make<KsEmptyFrame>(parent);
    frame->frame = KsRect::get(0, 0, 0, 0);
    frame->sourceSize->set(size->width, size->height);
    frames.push_back(frame);
    return frame;
}

Ref<KsFrame> KsFramesCollection::addSpriteSheetFrame(const Ref<KsRect>& region) {
    Ref<KsFrame> frame = platform::make<KsFrame>(parent);
    // The region is kept by reference, so later changes to it move the frame.
    frame->tileID = registerTile(*region);
    frame->frame = region;
    frame->sourceSize->set(region->width, region->height);
    frame->offset->set(0, 0);
    frame->center->set(0.5 * region->width, 0.5 * region->height);
    frames.push_back(frame);
    return frame;
}

namespace {
bool finiteAndNotNegative(double value) { return std::isfinite(value) && value >= 0; }
}  // namespace

bool KsFramesCollection::fitsParent(const KsRect& rect, const KsPoint& sourceSize,
                                    const KsPoint& offset) const {
    // Sizes must be finite and not negative. The offset only has to be finite, and NaN fails every
    // check.
    bool numbersValid = finiteAndNotNegative(rect.x) && finiteAndNotNegative(rect.y) &&
                        finiteAndNotNegative(rect.width) && finiteAndNotNegative(rect.height) &&
                        finiteAndNotNegative(sourceSize.x) && finiteAndNotNegative(sourceSize.y) &&
                        std::isfinite(offset.x) && std::isfinite(offset.y);
    // Computed fills may overshoot an edge by a rounding error; that is still inside.
    bool inside =
        numbersValid && (!parent || (rect.x + rect.width <= parent->width + KsMath::EPSILON &&
                                     rect.y + rect.height <= parent->height + KsMath::EPSILON));
    if (!inside) {
        KS_TRACE("Frame rectangle " + rect.toString() + " does not fit its image; frame skipped");
    }
    return inside;
}

Ref<KsFrame> KsFramesCollection::addAtlasFrame(const Ref<KsRect>& frame,
                                               const Ref<KsPoint>& sourceSize,
                                               const Ref<KsPoint>& offset,
                                               const std::optional<std::string>& name, int angle) {
    // A frame of the same name wins. The new rectangle and points are not used.
    if (name) {
        if (Ref<KsFrame> existing = getByName(*name)) return existing;
    }
    if (!fitsParent(*frame, *sourceSize, *offset)) {
        // The points were handed over; the refused rectangle stays the caller's.
        sourceSize->put();
        offset->put();
        return nullptr;
    }

    // Any angle other than ANGLE_0 makes a rotated frame carrying that angle.
    Ref<KsFrame> result = angle == KsFrameAngle::ANGLE_0
                              ? platform::make<KsFrame>(parent)
                              : Ref<KsFrame>(platform::make<KsRotatedFrame>(parent, angle));
    result->name = name;
    result->sourceSize->set(sourceSize->x, sourceSize->y);
    result->offset->set(offset->x, offset->y);
    result->frame = frame;
    // The values were copied into the frame's own points, so the points that were passed in are
    // handed back.
    sourceSize->put();
    offset->put();

    // A turned rectangle's width and height are the picture's height and width.
    const bool turned = angle != KsFrameAngle::ANGLE_0;
    // Example: a stored rectangle 30x50 at angle 90 is a 50x30 picture. With offset (0,0) the
    // center is (25,15).
    const double pictureWidth = turned ? frame->height : frame->width;
    const double pictureHeight = turned ? frame->width : frame->height;
    result->center->set(result->offset->x + 0.5 * pictureWidth,
                        result->offset->y + 0.5 * pictureHeight);
    // The tile covers the rectangle as it is stored on the sheet, which is turned for rotated
    // frames.
    result->tileID = registerTile(*frame);
    frames.push_back(result);
    // Unnamed frames are appended but not hashed.
    if (name) framesHash[*name] = result;
    return result;
}

void KsFramesCollection::destroyBitmaps() {
    // Only the cached bitmaps go. The frames stay usable and repaint on their next request.
    for (const Ref<KsFrame>& frame : frames) frame->destroyBitmaps();
}

std::string KsFramesCollection::toString() const {
    std::vector<platform::Dynamic> shownFrames;
    for (const Ref<KsFrame>& frame : frames) shownFrames.emplace_back(frame);
    return KsStringUtil::getDebugString(
        {LabelValuePair::weak("frames", platform::Dynamic::array(std::move(shownFrames))),
         LabelValuePair::weak("type", platform::Dynamic(type))});
}

void KsFramesCollection::registerClass() {
    // Makes the collection's fields and methods reachable by name. `addAtlasFrame` defaults to no
    // name and an angle of 0.
    platform::ClassInfo::define<KsFramesCollection>("kestrel.graphics.frames.KsFramesCollection")
        .field("frames", &KsFramesCollection::frames)
        .field("parent", &KsFramesCollection::parent)
        .field("type", &KsFramesCollection::type)
        .property("numFrames", &KsFramesCollection::get_numFrames)
        .method("getByName", &KsFramesCollection::getByName)
        .method("getByIndex", &KsFramesCollection::getByIndex)
        .method("getIndexByName", &KsFramesCollection::getIndexByName)
        .method("getFrameIndex", &KsFramesCollection::getFrameIndex)
        .method("destroy", &KsFramesCollection::destroy)
        .method("addEmptyFrame", &KsFramesCollection::addEmptyFrame)
        .method("addSpriteSheetFrame", &KsFramesCollection::addSpriteSheetFrame)
        .method("addAtlasFrame", &KsFramesCollection::addAtlasFrame,
                {platform::Dynamic(), platform::Dynamic(0)})
        .method("destroyBitmaps", &KsFramesCollection::destroyBitmaps)
        .method("get_numFrames", &KsFramesCollection::get_numFrames)
        .constructor<KsGraphic*, KsFrameCollectionType::Value>({platform::Dynamic()});
}

}  // namespace kestrel
