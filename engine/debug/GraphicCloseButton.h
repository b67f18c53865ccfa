#pragma once

#include "engine/debug/EmbeddedIcon.h"

namespace kestrel {

// The 8 x 8 icon of a debugger window's close button.
class GraphicCloseButton : public EmbeddedIcon {
public:
    static constexpr const char* resourceName =
        "__ASSET__:bitmap_kestrel_system_debug__Window_GraphicCloseButton";

    explicit GraphicCloseButton(int width = 0, int height = 0, bool transparent = true,
                                int fillColor = -1);

    static void registerClass();
};

}  // namespace kestrel
