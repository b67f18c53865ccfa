#pragma once

#include <cstdint>

#include "platform/display/list/BlendMode.h"
#include "platform/display/renderer/ColorMod.h"
#include "platform/display/renderer/PixelRect.h"
#include "platform/geom/Matrix.h"

namespace platform {

// A rectangle of source pixels placed on the target by an affine transform.
struct TexturedQuad {
    const std::uint32_t* pixels = nullptr;  // the source rectangle's top-left pixel
    int stride = 0;                         // source row length in pixels
    int width = 0, height = 0;              // source rectangle size (inside the bitmap)
    Matrix toTarget;                        // source-rectangle pixels -> target pixels
    ColorMod color;
    BlendMode blend = BlendMode::NORMAL;
    bool smooth = false;
};

// The target of a rasterisation: pixels, row length, whether it is opaque, and the pixels
// that may be written.
struct RasterTarget {
    std::uint32_t* pixels = nullptr;
    int stride = 0;
    bool opaque = false;
    PixelRect clip;
};

// Draws textured quads (bitmaps and tiles) span by span: each target row is clipped
// analytically to the quad, then walked with 16.16 fixed-point source coordinates through an
// inner loop chosen once per quad for its sampling, colour and blend options.
class QuadRasterizer {
public:
    static void draw(const TexturedQuad& quad, const RasterTarget& target);
};

}  // namespace platform
