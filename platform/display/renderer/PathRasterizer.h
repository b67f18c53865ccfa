#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/renderer/PixelRect.h"

namespace platform {

// Anti-aliased polygon coverage by exact signed area: every edge adds the area it covers to
// an accumulation row, and a running sum across the row gives each pixel's coverage.
// Overlapping polygons of one pass add up, and coverage saturates at 1: polygons of one
// orientation (outline pieces) merge into their union, up to a slight excess in pixels where
// two partly covering edges meet.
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

    const PixelRect& region() const { return _region; }

private:
    void addEdge(Vec p0, Vec p1);
    void accumulateLine(Vec p0, Vec p1);

    PixelRect _region;
    int _width = 0, _height = 0;
    std::vector<float> _area;  // (width + 2) per row
    // Rows touched in this pass, so that resolving and clearing skips empty rows.
    int _minRow = 0, _maxRow = -1;
};

}  // namespace platform
