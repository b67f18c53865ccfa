#pragma once

#include "engine/debug/EmbeddedIcon.h"

namespace kestrel {

// The 10 x 10 icon of the statistics window's widen button.
class GraphicMaximizeButton : public EmbeddedIcon {
public:
    static constexpr const char* resourceName =
        "__ASSET__:bitmap_kestrel_system_debug__Stats_GraphicMaximizeButton";

    explicit GraphicMaximizeButton(int width = 0, int height = 0, bool transparent = true,
                                   int fillColor = -1);

    static void registerClass();
};

}  // namespace kestrel
