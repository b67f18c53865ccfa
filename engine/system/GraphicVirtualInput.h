#pragma once

#include <string>

#include "engine/system/EmbeddedBitmapData.h"

namespace kestrel {

// The virtual-pad buttons (399 x 183), from their embedded PNG; cut into frames by
// KsAssets::getVirtualInputFrames.
class GraphicVirtualInput : public EmbeddedBitmapData {
public:
    // The name of the embedded block (writable by name).
    static inline std::string resourceName = "__ASSET__:bitmap_kestrel_system_GraphicVirtualInput";

    explicit GraphicVirtualInput(int width = 0, int height = 0, bool transparent = true,
                                 int fillColor = -1);

    static void registerClass();
};

}  // namespace kestrel
