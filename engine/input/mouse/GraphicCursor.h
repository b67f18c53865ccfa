#pragma once

#include "platform/display/list/BitmapData.h"

namespace kestrel {

// The engine's built-in cursor: a 24 x 32 arrow with its tip on the top-left pixel, decoded
// from the program's embedded image (drawn here when the image is not built in).
class GraphicCursor : public platform::BitmapData {
public:
    static constexpr const char* resourceName =
        "__ASSET__:bitmap_kestrel_input_mouse__KsMouse_GraphicCursor";
    static constexpr int WIDTH = 24;
    static constexpr int HEIGHT = 32;

    explicit GraphicCursor(int width = 0, int height = 0, bool transparent = true,
                           int fillColor = -1);

    static void registerClass();

private:
    void drawArrow();
};

}  // namespace kestrel
