/*
 * Rasterises vector shapes onto an RGBA float picture and composites pixels with straight-alpha
 * source-over blending. fill is the core: it scans each pixel row of the shapes' bounding box with
 * several sub-scanlines, turns non-zero winding spans into exact horizontal coverage and blends
 * the paint, sampled at each pixel centre, through blend. fillEllipse, fillRect, line and stroke
 * only build contours for fill; draw, crop, outline and mirrored work on whole pictures, and
 * toRgba8 turns the result into bytes.
 */
#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Vertical samples per pixel row; horizontal coverage is computed exactly.
constexpr int kSubRows = 5;

struct Crossing {
    float x;
    int winding;
};

// Adds weight times the covered part of each pixel in [a, b), clamped to the row; a = 1.25 and b =
// 3.5 with weight 0.2 add 0.15, 0.2 and 0.1 to pixels 1, 2 and 3. last is capped at n - 1 because
// b may equal n.
void addSpan(std::vector<float>& row, float a, float b, float weight) {
    const int n = static_cast<int>(row.size());
    a = std::max(a, 0.0f);
    b = std::min(b, static_cast<float>(n));
    if (b <= a) return;
    const int first = static_cast<int>(a), last = std::min(static_cast<int>(b), n - 1);
    for (int i = first; i <= last; ++i) {
        const float overlap = std::min(b, i + 1.0f) - std::max(a, static_cast<float>(i));
        if (overlap > 0) row[i] += overlap * weight;
    }
}

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Canvas::Canvas(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width) * height) {}

Paint Canvas::solid(Rgba colour) {
    return [colour](float, float) { return colour; };
}

Paint Canvas::vertical(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](float, float y) {
        return top.mix(bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f));
    };
}

Paint Canvas::radial(Rgba inner, Rgba outer, float cx, float cy, float r) {
    return [=](float x, float y) {
        const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r;
        return inner.mix(outer, std::clamp(d, 0.0f, 1.0f));
    };
}

void Canvas::blend(int x, int y, Rgba c, float coverage) {
    if (!contains(x, y)) return;
    // Coverage scales the source alpha; nothing changes when the result is zero.
    const float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0) return;
    Rgba& d = at(x, y);
    // Over on straight colours: onto an empty pixel the result is the source colour itself, and
    // onto an opaque one outA is 1.
    const float outA = sa + d.a * (1 - sa);
    if (outA <= 0) return;
    const float keep = d.a * (1 - sa);
    d.r = (c.r * sa + d.r * keep) / outA;
    d.g = (c.g * sa + d.g * keep) / outA;
    d.b = (c.b * sa + d.b * keep) / outA;
    d.a = outA;
}

void Canvas::clear(Rgba colour) { std::fill(_pixels.begin(), _pixels.end(), colour); }

void Canvas::fill(const std::vector<Contour>& contours, const Paint& paint) {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const auto& c : contours)
        for (const auto& p : c) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    // With no points at all the bounds stay inverted, so nothing is drawn.
    if (minX > maxX) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(_width - 1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(_height - 1, static_cast<int>(std::ceil(maxY)));
    if (x0 > x1 || y0 > y1) return;

    std::vector<float> coverage(static_cast<std::size_t>(x1 - x0 + 1));
    std::vector<Crossing> crossings;
    for (int y = y0; y <= y1; ++y) {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        for (int s = 0; s < kSubRows; ++s) {
            // Sub-scanlines sit at 0.1, 0.3, 0.5, 0.7 and 0.9 of the pixel row.
            const float sy = y + (s + 0.5f) / kSubRows;
            crossings.clear();
            for (const auto& c : contours) {
                const std::size_t n = c.size();
                for (std::size_t i = 0; i < n; ++i) {
                    const Vec a = c[i], b = c[(i + 1) % n];
                    // Only edges that cross the scanline count; the half-open test counts a shared
                    // vertex once and skips horizontal edges, so t never divides by zero.
                    if ((a.y <= sy) == (b.y <= sy)) continue;
                    const float t = (sy - a.y) / (b.y - a.y);
                    // Edges going down add +1 and edges going up -1.
                    crossings.push_back({a.x + (b.x - a.x) * t, b.y > a.y ? 1 : -1});
                }
            }
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
            int winding = 0;
            for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].winding;
                // A span between neighbouring crossings is inside when the running sum is
                // non-zero, so overlapping contours of the same direction fill once rather than
                // cancel.
                if (winding != 0)
                    addSpan(coverage, crossings[i].x - x0, crossings[i + 1].x - x0,
                            1.0f / kSubRows);
            }
        }
        for (int x = x0; x <= x1; ++x) {
            // Capped at 1 against rounding; totals under 0.001 are skipped.
            const float cov = std::min(coverage[x - x0], 1.0f);
            if (cov > 0.001f) blend(x, y, paint(x + 0.5f, y + 0.5f), cov);
        }
    }
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, const Paint& paint) {
    // The segment count grows with size: rx = ry = 20 gives 60 segments, clamped to 16..256.
    const int segments = std::clamp(static_cast<int>((rx + ry) * 1.5f), 16, 256);
    Contour c;
    for (int i = 0; i < segments; ++i) {
        const float a = 6.2831853f * i / segments;
        c.push_back({cx + std::cos(a) * rx, cy + std::sin(a) * ry});
    }
    fill(c, paint);
}

void Canvas::fillRect(float x, float y, float w, float h, const Paint& paint) {
    fill(Contour{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, paint);
}

void Canvas::line(Vec a, Vec b, float width, Rgba colour) {
    const Vec d = b - a;
    const float len = d.length();
    if (len <= 0) return;
    // The unit normal scaled to half the width, so the quad spans width / 2 on each side of the
    // segment.
    const Vec n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
    fill(Contour{a + n, b + n, b - n, a - n}, colour);
}

void Canvas::stroke(const Contour& contour, float width, Rgba colour, bool closed) {
    std::vector<Contour> pieces;
    const std::size_t n = contour.size();
    const std::size_t count = closed ? n : n - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec a = contour[i], b = contour[(i + 1) % n];
        const Vec d = b - a;
        const float len = d.length();
        if (len <= 0) continue;
        const Vec n2{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
        // Each segment is also lengthened by half the width at both ends, so neighbouring pieces
        // overlap and fill the corners; all pieces go through one fill, so overlaps are covered
        // once and not blended twice.
        const Vec t{d.x / len * width * 0.5f, d.y / len * width * 0.5f};
        pieces.push_back(Contour{a + n2 - t, b + n2 + t, b - n2 + t, a - n2 - t});
    }
    fill(pieces, solid(colour));
}

void Canvas::shade(const std::function<Rgba(int, int, const Rgba&)>& shader) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) at(x, y) = shader(x, y, at(x, y));
}

void Canvas::draw(const Canvas& source, float dx, float dy, float scale, float alpha) {
    const int x0 = std::max(0, static_cast<int>(std::floor(dx)));
    const int y0 = std::max(0, static_cast<int>(std::floor(dy)));
    // Destination rows and columns covered by the scaled source, clipped to this canvas.
    const int x1 = std::min(_width, static_cast<int>(std::ceil(dx + source.width() * scale)));
    const int y1 = std::min(_height, static_cast<int>(std::ceil(dy + source.height() * scale)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Maps the destination pixel centre back to source pixel coordinates; at scale 2 a
            // centre 1.5 past dx gives sx 0.25, which weights source pixels 0 and 1 by 0.75 and
            // 0.25.
            const float sx = (x + 0.5f - dx) / scale - 0.5f, sy = (y + 0.5f - dy) / scale - 0.5f;
            const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
            const float fx = sx - ix, fy = sy - iy;
            // Premultiplied bilinear sampling, so transparent neighbours do not darken edges.
            float r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < 4; ++k) {
                const int px = ix + (k & 1), py = iy + (k >> 1);
                // Neighbours outside the source add no weight, so the picture's edges fade out.
                if (!source.contains(px, py)) continue;
                const float w = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
                const Rgba& s = source.at(px, py);
                r += s.r * s.a * w, g += s.g * s.a * w, b += s.b * s.a * w, a += s.a * w;
            }
            if (a <= 0) continue;
            // Dividing by a returns straight colour; a, the summed weighted alpha, becomes the
            // source alpha, and the alpha argument acts as coverage.
            blend(x, y, {r / a, g / a, b / a, a}, alpha);
        }
    }
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (contains(x + i, y + j)) out.at(i, j) = at(x + i, y + j);
    return out;
}

void Canvas::outline(Rgba colour) {
    Canvas result(_width, _height);
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            float around = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (contains(x + dx, y + dy)) around = std::max(around, at(x + dx, y + dy).a);
            Rgba& cell = result.at(x, y);
            cell = colour.withAlpha(colour.a * around);
            result.blend(x, y, at(x, y));
        }
    }
    *this = result;
}

Canvas Canvas::mirrored() const {
    Canvas out(_width, _height);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) out.at(_width - 1 - x, y) = at(x, y);
    return out;
}

std::vector<std::uint8_t> Canvas::toRgba8() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(_pixels.size() * 4);
    for (const Rgba& p : _pixels) {
        // A pixel counts as empty when its alpha would round to byte 0.
        const bool empty = p.a * 255.0f < 0.5f;
        // Fully transparent pixels get one canonical value so the file does not depend on
        // leftovers of the colour maths.
        bytes.push_back(empty ? 0 : toByte(p.r));
        bytes.push_back(empty ? 0 : toByte(p.g));
        bytes.push_back(empty ? 0 : toByte(p.b));
        bytes.push_back(toByte(p.a));
    }
    return bytes;
}

}  // namespace assetgen
