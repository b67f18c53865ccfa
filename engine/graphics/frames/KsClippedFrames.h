#pragma once

#include "engine/graphics/frames/KsFramesCollection.h"

namespace kestrel {

// A copy of a whole collection with every frame cut to one clipping rectangle given in the
// untrimmed coordinates of each frame. Cached on the graphic, so a sprite's clip rectangle
// builds its frames once. Made with platform::create (the clipping runs in the set-up step).
class KsClippedFrames : public KsFramesCollection {
public:
    KsClippedFrames(const platform::Ref<KsFramesCollection>& original,
                    const platform::Ref<KsRect>& clipRect);
    ~KsClippedFrames() override;

    static void registerClass();

    // Kept by reference.
    platform::Ref<KsRect> clipRect;
    platform::Ref<KsFramesCollection> original;

    // The clipped collection of `frames` (of its original when it is clipped itself).
    static platform::Ref<KsClippedFrames> clip(platform::Ref<KsFramesCollection> frames,
                                               const platform::Ref<KsRect>& clipRect);
    static platform::Ref<KsClippedFrames> findFrame(const platform::Ref<KsFramesCollection>& frames,
                                                    const platform::Ref<KsRect>& clipRect);

    // Turns `part`, given in picture coordinates, into the part of the stored (maybe turned)
    // rectangle that `content` covers, then moves it to the stored rectangle's place on the sheet.
    static void toSheetRect(KsRect& part, const KsRect& content, int angle, const KsRect& stored);

    void afterConstruct() override;
    void destroy() override;
    // One clipped frame (or an empty one) per frame of `original`, in order.
    virtual void clipFrames();
    virtual bool equals(const platform::Ref<KsFramesCollection>& original,
                        const platform::Ref<KsRect>& clipRect);
};

}  // namespace kestrel
