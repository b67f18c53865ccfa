#pragma once

#include "engine/debug/EmbeddedIcon.h"

namespace kestrel {

// The 11 x 11 icon of the watch window and of its top-bar button.
class GraphicWatch : public EmbeddedIcon {
public:
    static constexpr const char* resourceName =
        "__ASSET__:bitmap_kestrel_system_debug_GraphicWatch";

    explicit GraphicWatch(int width = 0, int height = 0, bool transparent = true,
                          int fillColor = -1);

    static void registerClass();
};

}  // namespace kestrel
