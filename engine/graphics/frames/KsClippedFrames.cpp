/*
 * Builds and caches copies of a frame collection cut to one clip rectangle. `clip` swaps an
 * already clipped collection for its original, then reuses a CLIPPED collection of the same
 * graphic with the same original and an equal rectangle, or else creates a new one. The base
 * constructor registers the new collection with the graphic before it has frames, and
 * `afterConstruct` then fills it through `clipFrames`. For each original frame, `clipFrames`
 * intersects the frame's content with the clip rectangle and the picture bounds. It adds either an
 * empty frame or an atlas frame whose sheet rectangle comes from `toSheetRect`.
 */
#include "engine/graphics/frames/KsClippedFrames.h"

#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

// The base constructor gets the original's graphic and the CLIPPED kind, so the collection joins
// the graphic's cache while it is still empty. `original` is dereferenced here, so it must not be
// null.
KsClippedFrames::KsClippedFrames(const Ref<KsFramesCollection>& original,
                                 const Ref<KsRect>& clipRect)
    : KsFramesCollection(original->parent, KsFrameCollectionType::CLIPPED()),
      clipRect(clipRect),
      original(original) {}

KsClippedFrames::~KsClippedFrames() = default;

// The clipping runs here and not in the constructor, because a virtual call made during
// construction would not reach an override of `clipFrames`.
void KsClippedFrames::afterConstruct() {
    KsFramesCollection::afterConstruct();
    clipFrames();
}

Ref<KsClippedFrames> KsClippedFrames::clip(Ref<KsFramesCollection> frames,
                                           const Ref<KsRect>& clipRect) {
    // Clips never stack. The new rectangle replaces the old one rather than narrowing it, so
    // clip(clip(A, R1), R2) gives A cut to R2 alone.
    if (Ref<KsClippedFrames> clipped = frames.as<KsClippedFrames>()) frames = clipped->original;
    // A cached collection with the same original and an equal rectangle is returned instead of
    // building a second one.
    if (Ref<KsClippedFrames> found = findFrame(frames, clipRect)) return found;
    return platform::create<KsClippedFrames>(frames, clipRect);
}

Ref<KsClippedFrames> KsClippedFrames::findFrame(const Ref<KsFramesCollection>& frames,
                                                const Ref<KsRect>& clipRect) {
    // A collection without a graphic has no cache to search. `clip` then builds an unregistered
    // collection.
    if (!frames->parent) return nullptr;
    for (const Ref<KsFramesCollection>& collection :
         frames->parent->getFramesCollections(KsFrameCollectionType::CLIPPED())) {
        Ref<KsClippedFrames> clipped = collection.as<KsClippedFrames>();
        // The original is matched by identity and the rectangle by value.
        if (clipped && clipped->equals(frames, clipRect)) return clipped;
    }
    return nullptr;
}

// Worked example at ANGLE_90: content (10,5,20,30), part (15,10,5,8) becomes (10-5, 10+20-15-5, 8,
// 5) = (5,10,8,5), and then the stored x and y are added. At ANGLE_0 only the content corner is
// subtracted. Any other angle value gets only the stored offset.
void KsClippedFrames::toSheetRect(KsRect& part, const KsRect& content, int angle,
                                  const KsRect& stored) {
    if (angle == KsFrameAngle::ANGLE_NEG_90) {
        part.set(content.y + content.height - part.y - part.height, part.x - content.x, part.height,
                 part.width);
    } else if (angle == KsFrameAngle::ANGLE_90) {
        part.set(part.y - content.y, content.x + content.width - part.x - part.width, part.height,
                 part.width);
    } else if (angle == KsFrameAngle::ANGLE_0) {
        part.x -= content.x;
        part.y -= content.y;
    }
    part.x += stored.x;
    part.y += stored.y;
}

void KsClippedFrames::clipFrames() {
    if (!original) return;
    for (const Ref<KsFrame>& frame : original->frames) {
        const double sourceWidth = frame->sourceSize->x, sourceHeight = frame->sourceSize->y;
        // `bounds` is the whole untrimmed picture, and `content` is where the stored pixels sit
        // inside it. Both are handed back with put at the end of the pass.
        Ref<KsRect> bounds = KsRect::weak(0, 0, sourceWidth, sourceHeight);
        Ref<KsRect> content = KsRect::weak(frame->offset->x, frame->offset->y, frame->frame->width,
                                           frame->frame->height);
        int angle = KsFrameAngle::ANGLE_0;
        if (frame->type == KsFrameType::ROTATED) {
            angle = frame->angle;
            // A rotated frame stores its pixels turned, so the stored width and height are swapped
            // to give the content's size in picture coordinates.
            content->setSize(frame->frame->height, frame->frame->width);
        }
        // `visible` is the part of the content inside the clip, and `part` is that same area kept
        // within the picture.
        Ref<KsRect> visible = content->intersection(clipRect);
        Ref<KsRect> part = visible->intersection(bounds);
        // A frame with nothing left stays as an empty frame of the full source size. This keeps
        // frame indices lined up with the original.
        if (part->width == 0 || part->height == 0 || visible->width == 0 || visible->height == 0) {
            part->set(0, 0, sourceWidth, sourceHeight);
            addEmptyFrame(part);
        } else {
            // The top-left corner of `visible` is where the kept pixels begin inside the untrimmed
            // picture.
            Ref<KsPoint> offset = KsPoint::get(visible->x, visible->y);
            toSheetRect(*part, *content, angle, *frame->frame);
            // The source size stays the original's, so the clipped picture keeps its full size. If
            // an earlier frame has the same name, `addAtlasFrame` returns that frame and adds
            // nothing. A rectangle that fails the bounds check adds nothing either.
            addAtlasFrame(KsRect::get(part->x, part->y, part->width, part->height),
                          KsPoint::get(sourceWidth, sourceHeight), offset, frame->name, angle);
        }
        bounds->put();
        content->put();
    }
}

// A null clip rectangle on either side never matches.
bool KsClippedFrames::equals(const Ref<KsFramesCollection>& original, const Ref<KsRect>& clipRect) {
    return original == this->original && clipRect && this->clipRect &&
           this->clipRect->equals(clipRect);
}

// Only the references are dropped. The original collection is not destroyed.
void KsClippedFrames::destroy() {
    KsFramesCollection::destroy();
    clipRect.reset();
    original.reset();
}

void KsClippedFrames::registerClass() {
    platform::ClassInfo::define<KsClippedFrames>("kestrel.graphics.frames.KsClippedFrames")
        .parent<KsFramesCollection>()
        .field("clipRect", &KsClippedFrames::clipRect)
        .field("original", &KsClippedFrames::original)
        .method("clipFrames", &KsClippedFrames::clipFrames)
        .method("equals", &KsClippedFrames::equals)
        .staticMethod("clip", &KsClippedFrames::clip)
        .staticMethod("findFrame", &KsClippedFrames::findFrame)
        .constructor<Ref<KsFramesCollection>, Ref<KsRect>>();
}

}  // namespace kestrel
