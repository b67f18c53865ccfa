#pragma once

#include "engine/graphics/frames/KsFrame.h"

namespace kestrel {

// A frame whose rectangle is stored in the atlas turned by a quarter turn (`angle` 90 or -90).
class KsRotatedFrame : public KsFrame {
public:
    KsRotatedFrame(KsGraphic* parent, int angle);

    static void registerClass();

    platform::Ref<KsMatrix> prepareFrameMatrix(const platform::Ref<KsMatrix>& mat) override;
    platform::Ref<platform::BitmapData> paintOnBitmap(
        platform::Ref<platform::BitmapData> bmd = nullptr) override;
};

}  // namespace kestrel
