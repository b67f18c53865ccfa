#pragma once

#include "engine/debug/EmbeddedIcon.h"

namespace kestrel {

// The 10 x 10 resize handle in the lower-right corner of a debugger window.
class GraphicWindowHandle : public EmbeddedIcon {
public:
    static constexpr const char* resourceName =
        "__ASSET__:bitmap_kestrel_system_debug__Window_GraphicWindowHandle";

    explicit GraphicWindowHandle(int width = 0, int height = 0, bool transparent = true,
                                 int fillColor = -1);

    static void registerClass();
};

}  // namespace kestrel
