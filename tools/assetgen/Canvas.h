#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/assetgen/Rgba.h"
#include "tools/assetgen/Vec.h"

namespace assetgen {

// Colour of a fill at a point (pixel centres are at +0.5).
using Paint = std::function<Rgba(float x, float y)>;

// An RGBA picture with anti-aliased vector filling, drawn in source-over order.
class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    const Rgba& at(int x, int y) const { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    Rgba& at(int x, int y) { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

    static Paint solid(Rgba colour);
    // Vertical gradient from `top` at y0 to `bottom` at y1.
    static Paint vertical(Rgba top, Rgba bottom, float y0, float y1);
    // Radial gradient from `inner` at the centre to `outer` at radius r.
    static Paint radial(Rgba inner, Rgba outer, float cx, float cy, float r);

    // Composites `colour` over the pixel with the given coverage (0..1).
    void blend(int x, int y, Rgba colour, float coverage = 1.0f);
    void clear(Rgba colour);

    // Fills the union of the contours (non-zero winding), anti-aliased.
    void fill(const std::vector<Contour>& contours, const Paint& paint);
    void fill(const Contour& contour, const Paint& paint) {
        fill(std::vector<Contour>{contour}, paint);
    }
    void fill(const Contour& contour, Rgba colour) { fill(contour, solid(colour)); }
    void fillEllipse(float cx, float cy, float rx, float ry, const Paint& paint);
    void fillEllipse(float cx, float cy, float rx, float ry, Rgba colour) {
        fillEllipse(cx, cy, rx, ry, solid(colour));
    }
    void fillRect(float x, float y, float w, float h, const Paint& paint);
    void fillRect(float x, float y, float w, float h, Rgba colour) {
        fillRect(x, y, w, h, solid(colour));
    }
    // A straight stroke with square ends.
    void line(Vec a, Vec b, float width, Rgba colour);
    // The outline of a contour as strokes (closed or open).
    void stroke(const Contour& contour, float width, Rgba colour, bool closed = true);

    // Runs `shader` over every pixel, replacing it by the result.
    void shade(const std::function<Rgba(int x, int y, const Rgba& current)>& shader);
    // Draws another canvas with its top-left corner at (dx, dy), scaled by `scale` (bilinear).
    void draw(const Canvas& source, float dx, float dy, float scale = 1.0f, float alpha = 1.0f);
    // A copy of the rectangle (x, y, w, h).
    Canvas crop(int x, int y, int w, int h) const;
    // Adds a one-pixel outline of `colour` around the opaque parts (behind them).
    void outline(Rgba colour);
    // Mirrored left to right.
    Canvas mirrored() const;

    // 8-bit RGBA bytes, row by row.
    std::vector<std::uint8_t> toRgba8() const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<Rgba> _pixels;
};

}  // namespace assetgen
