#pragma once

#include "platform/display/list/BitmapData.h"

namespace kestrel {

// The built-in auto-tile sheet for AUTO mode: 16 tiles of 8 x 8 in one row, frame k for the
// neighbour bits k (up 1, right 2, down 4, left 8). Pass the class as a tilemap's tile graphic.
class GraphicAuto : public platform::BitmapData {
public:
    static constexpr const char* resourceName = "__ASSET__:bitmap_kestrel_tile_GraphicAuto";

    explicit GraphicAuto(int width = 0, int height = 0, bool transparent = true,
                         int fillColor = -1);

    static void registerClass();
};

// The built-in auto-tile sheet laid out for ALT mode (open inner corners of enclosed cells).
class GraphicAutoAlt : public platform::BitmapData {
public:
    static constexpr const char* resourceName = "__ASSET__:bitmap_kestrel_tile_GraphicAutoAlt";

    explicit GraphicAutoAlt(int width = 0, int height = 0, bool transparent = true,
                            int fillColor = -1);

    static void registerClass();
};

}  // namespace kestrel
