#pragma once

#include "engine/debug/EmbeddedIcon.h"

namespace kestrel {

// The 11 x 11 icon of the VCR's restart button.
class GraphicRestart : public EmbeddedIcon {
public:
    static constexpr const char* resourceName =
        "__ASSET__:bitmap_kestrel_system_debug__VCR_GraphicRestart";

    explicit GraphicRestart(int width = 0, int height = 0, bool transparent = true,
                            int fillColor = -1);

    static void registerClass();
};

}  // namespace kestrel
