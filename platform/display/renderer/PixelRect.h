#pragma once

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/geom/Matrix.h"

namespace platform {

// An integer pixel rectangle, half open: columns x0..x1-1, rows y0..y1-1.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    static PixelRect unbounded() { return {INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4}; }
    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    PixelRect intersect(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool operator==(const PixelRect&) const = default;

    // The target pixels that the local box (x0, y0) .. (x1, y1) seen through `m` may touch
    // (empty for an undefined matrix).
    static PixelRect touchedBy(const Matrix& m, double x0, double y0, double x1, double y1) {
        const double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
        double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        for (int i = 0; i < 4; ++i) {
            const double x = m.a * xs[i] + m.c * ys[i] + m.tx, y = m.b * xs[i] + m.d * ys[i] + m.ty;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        if (!(minX <= maxX && minY <= maxY)) return {};
        const auto pixel = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
        return {pixel(std::floor(minX)), pixel(std::floor(minY)), pixel(std::ceil(maxX)) + 1,
                pixel(std::ceil(maxY)) + 1};
    }
};

}  // namespace platform
