/*
 * Half-open integer pixel rectangle with emptiness, size and intersection helpers, used to clip
 * pixel loops.
 */
#pragma once

#include <algorithm>
#include <climits>

namespace platform {

// An integer pixel rectangle, half open: columns x0..x1-1, rows y0..y1-1.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    // A quarter of the int range on each side, so width() and height() stay representable at about
    // 2^30.
    static PixelRect unbounded() { return {INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4}; }
    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    // Disjoint rectangles give inverted edges here, and isEmpty() treats that result as empty.
    PixelRect intersect(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool operator==(const PixelRect&) const = default;
};

}  // namespace platform
