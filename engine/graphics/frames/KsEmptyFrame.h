#pragma once

#include "engine/graphics/frames/KsFrame.h"

namespace kestrel {

// A frame without pixels: a transparent picture of its source size, never registered as a tile.
class KsEmptyFrame : public KsFrame {
public:
    explicit KsEmptyFrame(KsGraphic* parent);

    static void registerClass();

    platform::Ref<platform::BitmapData> paintOnBitmap(
        platform::Ref<platform::BitmapData> bmd = nullptr) override;
    // An empty picture mirrors to itself.
    platform::Ref<platform::BitmapData> getHReversedBitmap() override;
    platform::Ref<platform::BitmapData> getVReversedBitmap() override;
    platform::Ref<platform::BitmapData> getHVReversedBitmap() override;
};

}  // namespace kestrel
