/*
 * Builds bar-fill frame collections, where frame i of numFrames shows the bar filled to
 * i/numFrames in one of eight directions. fromRectangle resolves a source to a graphic and calls
 * fromGraphic. fromGraphic and fromFrame first look through the graphic's BAR list for an equal
 * collection using findFrame and equals, and cut new frames with fillRect only when none is found.
 * fromFrame works inside an atlas frame, clipping each fill to the frame's stored content and
 * mapping it onto the sheet, while fromGraphic cuts directly from a region of the graphic.
 * changeType rebuilds through the same path for another direction.
 */
#include "engine/graphics/frames/KsBarFrames.h"

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsClippedFrames.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::Ref;
using platform::toInt;

KsBarFrames::KsBarFrames(KsGraphic* parent, KsBarFillDirection barType)
    : KsFramesCollection(parent, KsFrameCollectionType::BAR(barType)), barType(barType) {}

KsBarFrames::~KsBarFrames() = default;

namespace {
// The part of a width x height bar shown at `ratio` (0..1) of the fill.
void fillRect(KsRect& rect, KsBarFillDirection direction, double ratio, double width,
              double height) {
    using D = KsBarFillDirection;
    switch (direction) {
        case D::LEFT_TO_RIGHT: rect.set(0, 0, ratio * width, height); break;
        // Example: width 100 and ratio 0.25 give x 75 and width 25, the right quarter.
        case D::RIGHT_TO_LEFT: rect.set(width - ratio * width, 0, ratio * width, height); break;
        case D::TOP_TO_BOTTOM: rect.set(0, 0, width, ratio * height); break;
        case D::BOTTOM_TO_TOP: rect.set(0, height - ratio * height, width, ratio * height); break;
        case D::HORIZONTAL_INSIDE_OUT:
            rect.set((width - ratio * width) * 0.5, 0, ratio * width, height);
            break;
        case D::HORIZONTAL_OUTSIDE_IN:
            // A centred band that shrinks as the ratio grows. Width 100 at ratio 0.25 gives x 12.5
            // and width 75, and at ratio 1 the width is 0.
            rect.set((width - (1 - ratio) * width) * 0.5, 0, (1 - ratio) * width, height);
            break;
        case D::VERTICAL_INSIDE_OUT:
            rect.set(0, (height - ratio * height) * 0.5, width, ratio * height);
            break;
        case D::VERTICAL_OUTSIDE_IN:
            rect.set(0, (height - (1 - ratio) * height) * 0.5, width, (1 - ratio) * height);
            break;
    }
}

}  // namespace

Ref<KsBarFrames> KsBarFrames::fromFrame(const Ref<KsFrame>& frame, KsBarFillDirection barType,
                                        int numFrames) {
    // The frame's parent graphic holds the bar collection; a frame without one yields null.
    Ref<KsGraphic> graphic(frame->parent);
    if (!graphic) return nullptr;
    // For a lookup by frame, equals compares the frame's rectangle instead of a region.
    if (Ref<KsBarFrames> found = findFrame(graphic, barType, numFrames, nullptr, frame))
        return found;

    Ref<KsBarFrames> bar = platform::make<KsBarFrames>(graphic.get(), barType);
    bar->atlasFrame = frame;
    bar->region = frame->frame;
    // The bar spans the untrimmed source size, so fill rectangles are in source coordinates.
    const int width = toInt(frame->sourceSize->x), height = toInt(frame->sourceSize->y);
    const bool turned = frame->type == KsFrameType::ROTATED;
    const int angle = turned ? frame->angle : KsFrameAngle::ANGLE_0;
    // content is where the stored pixels sit inside the source picture. A rotated frame stores
    // them turned on the sheet, so its sheet width and height are swapped back.
    KsRect content(frame->offset->x, frame->offset->y,
                   turned ? frame->frame->height : frame->frame->width,
                   turned ? frame->frame->width : frame->frame->height);
    Ref<KsRect> fill = platform::make<KsRect>();
    // Frames run from 1 to numFrames, and the last one is the full bar. With numFrames 0 or below,
    // no frame is cut.
    for (int i = 1; i <= numFrames; ++i) {
        fillRect(*fill, barType, static_cast<double>(i) / numFrames, width, height);
        // Fill edges are converted to integers through toInt before clipping.
        fill->set(toInt(fill->x), toInt(fill->y), toInt(fill->width), toInt(fill->height));
        Ref<KsRect> part = content.intersection(fill);
        // A fill that misses the content, such as a low ratio in a trimmed frame, becomes an empty
        // frame of full source size. This keeps frame i tied to ratio i/numFrames.
        if (part->width == 0 || part->height == 0) {
            part->set(0, 0, width, height);
            bar->addEmptyFrame(part);
            continue;
        }
        // The offset is taken in source coordinates before toSheetRect rewrites part into sheet
        // coordinates.
        Ref<KsPoint> offset = KsPoint::get(part->x, part->y);
        KsClippedFrames::toSheetRect(*part, content, angle, *frame->frame);
        bar->addAtlasFrame(KsRect::get(part->x, part->y, part->width, part->height),
                           KsPoint::get(width, height), offset, std::nullopt, angle);
    }
    return bar;
}

Ref<KsBarFrames> KsBarFrames::fromGraphic(const Ref<KsGraphic>& graphic, KsBarFillDirection barType,
                                          int numFrames, Ref<KsRect> region) {
    if (!graphic) return nullptr;
    if (Ref<KsBarFrames> found = findFrame(graphic, barType, numFrames, region, nullptr))
        return found;

    if (region) {
        // A zero width or height means "up to the graphic's edge": x 10 on a 64-wide graphic gives
        // width 54. The caller's rectangle object is changed in place.
        if (region->width == 0) region->width = graphic->width - region->x;
        if (region->height == 0) region->height = graphic->height - region->y;
    } else {
        region = KsRect::get(0, 0, graphic->width, graphic->height);
    }
    Ref<KsBarFrames> bar = platform::make<KsBarFrames>(graphic.get(), barType);
    bar->region = region;
    const int width = toInt(region->width), height = toInt(region->height);
    const int startX = toInt(region->x), startY = toInt(region->y);
    for (int i = 1; i <= numFrames; ++i) {
        // Each frame gets its own rectangle. The offset is the fill's place inside the bar, taken
        // before the region's origin shifts it onto the graphic.
        Ref<KsRect> fill = KsRect::get();
        fillRect(*fill, barType, static_cast<double>(i) / numFrames, width, height);
        Ref<KsPoint> offset = KsPoint::get(fill->x, fill->y);
        fill->x += startX;
        fill->y += startY;
        bar->addAtlasFrame(fill, KsPoint::get(width, height), offset, std::nullopt,
                           KsFrameAngle::ANGLE_0);
    }
    return bar;
}

Ref<KsBarFrames> KsBarFrames::fromRectangle(const platform::Dynamic& source,
                                            KsBarFillDirection barType, int numFrames,
                                            const Ref<KsRect>& region) {
    Ref<KsGraphic> graphic = KsG::bitmap->add(source);
    if (!graphic) return nullptr;
    return fromGraphic(graphic, barType, numFrames, region);
}

Ref<KsBarFrames> KsBarFrames::findFrame(const Ref<KsGraphic>& graphic, KsBarFillDirection barType,
                                        int numFrames, const Ref<KsRect>& region,
                                        const Ref<KsFrame>& atlasFrame) {
    // Only collections listed under this direction's BAR type are searched.
    for (const Ref<KsFramesCollection>& collection :
         graphic->getFramesCollections(KsFrameCollectionType::BAR(barType))) {
        Ref<KsBarFrames> bar = collection.as<KsBarFrames>();
        if (bar && bar->equals(barType, numFrames, region, atlasFrame)) return bar;
    }
    return nullptr;
}

bool KsBarFrames::equals(KsBarFillDirection barType, int numFrames, const Ref<KsRect>& region,
                         const Ref<KsFrame>& atlasFrame) {
    // With a frame, the frame's rectangle is compared. With neither a frame nor a region, the
    // whole graphic is compared.
    Ref<KsRect> compared = atlasFrame ? atlasFrame->frame : region;
    if (!compared) {
        compared = KsRect::ksRect();
        compared->set(0, 0, parent ? parent->width : 0, parent ? parent->height : 0);
    }
    // The atlas frame must match by identity, so a bar cut from a graphic region never equals a
    // request made with a frame.
    return atlasFrame == this->atlasFrame && this->region && this->region->equals(compared) &&
           barType == this->barType && get_numFrames() == numFrames;
}

Ref<KsBarFrames> KsBarFrames::changeType(KsBarFillDirection barType) {
    // The same direction returns this collection itself.
    if (barType == this->barType) return Ref<KsBarFrames>(this);
    // Any other direction reuses the same source and frame count, so the result may be an existing
    // bar found by findFrame.
    if (atlasFrame) return fromFrame(atlasFrame, barType, get_numFrames());
    return fromGraphic(Ref<KsGraphic>(parent), barType, get_numFrames(), region);
}

Ref<platform::BitmapData> KsBarFrames::getFilledBitmap() {
    // An atlas bar gets a copy of the frame's bitmap. Otherwise a region-sized bitmap created with
    // fill 0 receives the region's pixels, when the graphic has any.
    if (atlasFrame) return atlasFrame->getBitmap()->clone();
    auto filled =
        platform::make<platform::BitmapData>(toInt(region->width), toInt(region->height), true, 0);
    if (parent && parent->bitmap) {
        filled->copyPixels(*parent->bitmap,
                           platform::Rectangle(region->x, region->y, region->width, region->height),
                           platform::Point(0, 0));
    }
    return filled;
}

void KsBarFrames::destroy() {
    // The base cleanup runs first, then the bar's own references are dropped.
    KsFramesCollection::destroy();
    atlasFrame.reset();
    region.reset();
}

void KsBarFrames::registerClass() {
    using platform::Dynamic;
    platform::ClassInfo::define<KsBarFrames>("kestrel.graphics.frames.KsBarFrames")
        .parent<KsFramesCollection>()
        .field("atlasFrame", &KsBarFrames::atlasFrame)
        .field("region", &KsBarFrames::region)
        .field("barType", &KsBarFrames::barType)
        .method("changeType", &KsBarFrames::changeType)
        .method("getFilledBitmap", &KsBarFrames::getFilledBitmap)
        .method("equals", &KsBarFrames::equals, {Dynamic(), Dynamic()})
        .staticMethod("fromFrame", &KsBarFrames::fromFrame, {Dynamic(100)})
        .staticMethod("fromGraphic", &KsBarFrames::fromGraphic, {Dynamic(100), Dynamic()})
        .staticMethod("fromRectangle", &KsBarFrames::fromRectangle, {Dynamic(100), Dynamic()})
        .staticMethod("findFrame", &KsBarFrames::findFrame, {Dynamic(100), Dynamic(), Dynamic()})
        .constructor<KsGraphic*, KsBarFillDirection>();
}

}  // namespace kestrel
