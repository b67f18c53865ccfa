#pragma once

#include "engine/extras/ui/KsBarFillDirection.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "platform/runtime/Dynamic.h"

namespace platform {
class BitmapData;
}

namespace kestrel {

// The frames of a fill bar: from one region of a graphic (or one frame), frames showing 1/n,
// 2/n, ..., n/n of it, filled in one of eight directions. Cached on the graphic under the kind
// BAR of the direction.
class KsBarFrames : public KsFramesCollection {
public:
    KsBarFrames(KsGraphic* parent, KsBarFillDirection barType);
    ~KsBarFrames() override;

    static void registerClass();

    platform::Ref<KsFrame> atlasFrame;
    platform::Ref<KsRect> region;
    KsBarFillDirection barType;

    static platform::Ref<KsBarFrames> fromFrame(const platform::Ref<KsFrame>& frame,
                                                KsBarFillDirection barType, int numFrames = 100);
    static platform::Ref<KsBarFrames> fromGraphic(const platform::Ref<KsGraphic>& graphic,
                                                  KsBarFillDirection barType, int numFrames = 100,
                                                  platform::Ref<KsRect> region = nullptr);
    // Source: anything the bitmap cache's add takes; null when that gives no graphic.
    static platform::Ref<KsBarFrames> fromRectangle(const platform::Dynamic& source,
                                                    KsBarFillDirection barType, int numFrames = 100,
                                                    const platform::Ref<KsRect>& region = nullptr);
    static platform::Ref<KsBarFrames> findFrame(const platform::Ref<KsGraphic>& graphic,
                                                KsBarFillDirection barType, int numFrames = 100,
                                                const platform::Ref<KsRect>& region = nullptr,
                                                const platform::Ref<KsFrame>& atlasFrame = nullptr);

    void destroy() override;
    // This bar in another direction, with the same number of frames.
    virtual platform::Ref<KsBarFrames> changeType(KsBarFillDirection barType);
    // The whole bar image, unclipped: a new bitmap.
    virtual platform::Ref<platform::BitmapData> getFilledBitmap();
    virtual bool equals(KsBarFillDirection barType, int numFrames,
                        const platform::Ref<KsRect>& region = nullptr,
                        const platform::Ref<KsFrame>& atlasFrame = nullptr);
};

}  // namespace kestrel
