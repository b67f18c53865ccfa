#pragma once

#include <string>

#include "engine/system/EmbeddedBitmapData.h"

namespace kestrel {

// The default look of a button: an 80 x 60 sheet of three 80 x 20 frames stacked from the top
// (normal, highlighted, pressed), decoded from its embedded PNG.
class GraphicButton : public EmbeddedBitmapData {
public:
    // The name of the embedded block (writable by name).
    static inline std::string resourceName = "__ASSET__:bitmap_kestrel_ui_GraphicButton";

    explicit GraphicButton(int width = 0, int height = 0, bool transparent = true,
                           int fillColor = -1);

    static void registerClass();
};

}  // namespace kestrel
