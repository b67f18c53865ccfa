#pragma once

#include "engine/graphics/frames/KsFramesCollection.h"
#include "platform/runtime/Dynamic.h"

namespace kestrel {

// A collection of exactly one frame: a whole graphic or one rectangle of it. Made only through
// the static makers, which return an equal collection already registered with the graphic.
class KsImageFrame : public KsFramesCollection {
public:
    explicit KsImageFrame(KsGraphic* parent);
    ~KsImageFrame() override;

    static void registerClass();

    platform::Ref<KsFrame> frame;

    static platform::Ref<KsImageFrame> findFrame(const platform::Ref<KsGraphic>& graphic,
                                                 const platform::Ref<KsRect>& frameRect);
    static platform::Ref<KsImageFrame> fromGraphic(const platform::Ref<KsGraphic>& graphic,
                                                   const platform::Ref<KsRect>& region = nullptr);
    // Source: an asset identifier, a BitmapData or a KsGraphic (through the bitmap cache).
    static platform::Ref<KsImageFrame> fromImage(const platform::Dynamic& source);
    static platform::Ref<KsImageFrame> fromRectangle(const platform::Dynamic& source,
                                                     const platform::Ref<KsRect>& region);
    static platform::Ref<KsImageFrame> fromFrame(const platform::Ref<KsFrame>& source);

    virtual bool equals(const platform::Ref<KsRect>& rect);
    void destroy() override;
};

}  // namespace kestrel
