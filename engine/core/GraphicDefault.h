#pragma once

#include "platform/display/list/BitmapData.h"

namespace kestrel {

// The default sprite image (16 x 16), decoded from the embedded PNG named by resourceName into
// a bitmap first made with the constructor's arguments. Registered by name
// ("kestrel._KsSprite.GraphicDefault") so that the bitmap cache keys it by its class.
class GraphicDefault : public platform::BitmapData {
public:
    static constexpr const char* resourceName = "__ASSET__:bitmap_kestrel__KsSprite_GraphicDefault";

    explicit GraphicDefault(int width = 0, int height = 0, bool transparent = true,
                            int fillColor = -1);

    static void registerClass();
};

}  // namespace kestrel
