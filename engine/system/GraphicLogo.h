#pragma once

#include <string>

#include "engine/system/EmbeddedBitmapData.h"

namespace kestrel {

// The engine logo as a 100 x 100 picture, from its embedded PNG.
class GraphicLogo : public EmbeddedBitmapData {
public:
    // The name of the embedded block (writable by name).
    static inline std::string resourceName = "__ASSET__:bitmap_kestrel_system_GraphicLogo";

    explicit GraphicLogo(int width = 0, int height = 0, bool transparent = true,
                         int fillColor = -1);

    static void registerClass();
};

}  // namespace kestrel
