/*
 * Makes and finds collections of one frame over a graphic. Each maker first asks findFrame for an
 * IMAGE collection whose single frame has an equal rectangle, and returns it when found. Otherwise
 * it constructs a KsImageFrame, which registers itself with the graphic under that kind, then cuts
 * the frame with addSpriteSheetFrame and keeps it in `frame`. fromImage and fromRectangle get
 * their graphic from the bitmap cache, and fromFrame uses the parent of an existing frame.
 */
#include "engine/graphics/frames/KsImageFrame.h"

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/math/KsRect.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

KsImageFrame::KsImageFrame(KsGraphic* parent)
    : KsFramesCollection(parent, KsFrameCollectionType::IMAGE()) {}

KsImageFrame::~KsImageFrame() = default;

Ref<KsImageFrame> KsImageFrame::findFrame(const Ref<KsGraphic>& graphic,
                                          const Ref<KsRect>& frameRect) {
    // Returns the first match in the order the graphic lists its image collections; collections of
    // other classes under that kind are skipped.
    for (const Ref<KsFramesCollection>& collection :
         graphic->getFramesCollections(KsFrameCollectionType::IMAGE())) {
        Ref<KsImageFrame> image = collection.as<KsImageFrame>();
        if (image && image->equals(frameRect)) return image;
    }
    return nullptr;
}

Ref<KsImageFrame> KsImageFrame::fromGraphic(const Ref<KsGraphic>& graphic,
                                            const Ref<KsRect>& region) {
    if (!graphic) return nullptr;
    // The lookup uses the region as passed, before a zero width or height is widened below;
    // without a region it compares against a whole-graphic rectangle.
    Ref<KsRect> wanted = region;
    if (!wanted) {
        wanted = KsRect::ksRect();
        wanted->set(0, 0, graphic->width, graphic->height);
    }
    if (Ref<KsImageFrame> found = findFrame(graphic, wanted)) return found;

    Ref<KsImageFrame> image = platform::make<KsImageFrame>(graphic.get());
    // The caller's region object itself is widened and then kept by the frame, so its values
    // change: on a 100×50 graphic, region (20, 10, 0, 0) becomes (20, 10, 80, 40).
    Ref<KsRect> rect = region;
    if (!rect) {
        rect = KsRect::get(0, 0, graphic->width, graphic->height);
    } else {
        // A zero width or height reaches to the surface's right or bottom edge.
        if (rect->width == 0) rect->width = graphic->width - rect->x;
        if (rect->height == 0) rect->height = graphic->height - rect->y;
    }
    image->frame = image->addSpriteSheetFrame(rect);
    return image;
}

Ref<KsImageFrame> KsImageFrame::fromImage(const platform::Dynamic& source) {
    return fromGraphic(KsG::bitmap->add(source), nullptr);
}

Ref<KsImageFrame> KsImageFrame::fromRectangle(const platform::Dynamic& source,
                                              const Ref<KsRect>& region) {
    return fromGraphic(KsG::bitmap->add(source), region);
}

Ref<KsImageFrame> KsImageFrame::fromFrame(const Ref<KsFrame>& source) {
    Ref<KsGraphic> graphic(source->parent);
    if (!graphic) return nullptr;
    if (Ref<KsImageFrame> found = findFrame(graphic, source->frame)) return found;
    Ref<KsImageFrame> image = platform::make<KsImageFrame>(graphic.get());
    // The source rectangle is copied into a new one, so the new frame never shares it with the
    // source frame.
    const KsRect& rect = *source->frame;
    image->frame = image->addSpriteSheetFrame(KsRect::get(rect.x, rect.y, rect.width, rect.height));
    return image;
}

bool KsImageFrame::equals(const Ref<KsRect>& rect) {
    return frame && frame->frame && rect && frame->frame->equals(rect);
}

void KsImageFrame::destroy() {
    KsFramesCollection::destroy();
    if (frame) frame->destroy();
    frame.reset();
}

void KsImageFrame::registerClass() {
    using platform::Dynamic;
    platform::ClassInfo::define<KsImageFrame>("kestrel.graphics.frames.KsImageFrame")
        .parent<KsFramesCollection>()
        .field("frame", &KsImageFrame::frame)
        .method("equals", &KsImageFrame::equals)
        .staticMethod("findFrame", &KsImageFrame::findFrame)
        .staticMethod("fromGraphic", &KsImageFrame::fromGraphic, {Dynamic()})
        .staticMethod("fromImage", &KsImageFrame::fromImage)
        .staticMethod("fromRectangle", &KsImageFrame::fromRectangle)
        .staticMethod("fromFrame", &KsImageFrame::fromFrame)
        .constructor<KsGraphic*>();
}

}  // namespace kestrel
