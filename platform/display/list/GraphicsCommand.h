#pragma once

#include <vector>

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/CapsStyle.h"
#include "platform/display/list/GradientType.h"
#include "platform/display/list/InterpolationMethod.h"
#include "platform/display/list/JointStyle.h"
#include "platform/display/list/SpreadMethod.h"
#include "platform/display/list/Tilesheet.h"
#include "platform/geom/Matrix.h"
#include "platform/runtime/Ref.h"

namespace platform {

// A point of a recorded path, in the graphics' local coordinates.
struct PathPoint {
    double x, y;
};

// One connected run of a path (curves already flattened into points).
struct Contour {
    std::vector<PathPoint> points;
    bool closed = false;
};

// The paint of a fill: a colour, a gradient or a bitmap.
struct FillStyle {
    enum class Kind { Solid, Gradient, Bitmap };
    Kind kind = Kind::Solid;
    unsigned argb = 0xFF000000;  // Solid: colour with its alpha

    // Gradient: stops sorted by ratio (0..255); `matrix` maps gradient space (-819.2..819.2)
    // to local coordinates.
    GradientType gradientType = GradientType::LINEAR;
    std::vector<unsigned> stopColors;  // ARGB
    std::vector<int> stopRatios;
    SpreadMethod spread = SpreadMethod::PAD;
    InterpolationMethod interpolation = InterpolationMethod::RGB;
    double focalPointRatio = 0;

    // Bitmap: `matrix` maps bitmap pixels to local coordinates.
    Ref<BitmapData> bitmap;
    bool repeat = true;
    bool smooth = false;

    Matrix matrix;
};

// How lines are drawn. Thickness is in target pixels and does not scale with the matrix.
struct StrokeStyle {
    double thickness = 1;
    unsigned argb = 0xFF000000;
    CapsStyle caps = CapsStyle::ROUND;
    JointStyle joints = JointStyle::ROUND;
    double miterLimit = 3;
};

// One tile of a batch, already read from the caller's floats: the tile's centre point lands
// at (x, y) and tile pixel p (relative to that centre) at (x + a*p.x + c*p.y, y + b*p.x + d*p.y).
struct TileInstance {
    float x, y;
    int id;
    float a, b, c, d;
    float red, green, blue, alpha;
};

// One recorded drawing step of a Graphics.
struct GraphicsCommand {
    enum class Kind { Fill, Stroke, Tiles };
    Kind kind = Kind::Fill;

    // Fill: closed contours painted with `fill` (overlaps follow the non-zero rule).
    FillStyle fill;
    std::vector<Contour> contours;

    // Stroke: `contours` outlined with `stroke`.
    StrokeStyle stroke;

    // Tiles: drawn in order from `sheet`, with the batch's options.
    Ref<Tilesheet> sheet;
    std::vector<TileInstance> tiles;
    bool smooth = false;
    int blendFlags = 0;  // one of the sheet's TILE_BLEND_* values
};

}  // namespace platform
