#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/PixelRect.h"

namespace platform {

// Anti-aliased polygon coverage by exact signed area: every edge adds the area it covers to
// an accumulation row, and a running sum across the row gives each pixel's coverage.
// Overlapping polygons of one fill combine by the non-zero rule (coverage saturates at 1).
class PathRasterizer {
public:
    struct Vec {
        double x, y;
    };

    // Starts a pass over `region` (target pixels); every polygon added lands in it.
    void begin(const PixelRect& region);
    // Adds one closed polygon (target pixel coordinates).
    void addPolygon(const Vec* points, std::size_t count);
    // Turns the accumulated area into 0..255 coverage, replacing `mask` (region-sized).
    void resolveInto(std::vector<std::uint8_t>& mask);
    // Merges the coverage into `mask` by taking the larger value (outlines built from pieces).
    void resolveMaxInto(std::vector<std::uint8_t>& mask);

    const PixelRect& region() const { return _region; }

private:
    void addEdge(Vec p0, Vec p1);
    void accumulateLine(Vec p0, Vec p1);
    template <bool MAX>
    void resolve(std::vector<std::uint8_t>& mask);

    PixelRect _region;
    int _width = 0, _height = 0;
    std::vector<float> _area;  // (width + 2) per row
    // Rows touched in this pass, so that resolving and clearing skips empty rows.
    int _minRow = 0, _maxRow = -1;
};

}  // namespace platform
