#pragma once

#include "engine/debug/EmbeddedIcon.h"

namespace kestrel {

// The 12 x 12 engine logo of the overlay's home-page button.
class GraphicKestrel : public EmbeddedIcon {
public:
    static constexpr const char* resourceName =
        "__ASSET__:bitmap_kestrel_system_debug__KsDebugger_GraphicKestrel";

    explicit GraphicKestrel(int width = 0, int height = 0, bool transparent = true,
                            int fillColor = -1);

    static void registerClass();
};

}  // namespace kestrel
