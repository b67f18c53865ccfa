/*
 * Computes anti-aliased coverage of polygons within a pixel region. begin sizes a float
 * accumulation buffer with two spare columns per row and resets the range of touched rows;
 * addPolygon shifts each edge into region coordinates and passes it to addEdge, which splits it at
 * the left and right sides before accumulateLine adds signed area deltas row by row. resolveInto
 * then sums each touched row from left to right into 0..255 coverage and zeroes those rows, so the
 * next begin finds a clear buffer.
 */
#include "platform/display/renderer/PathRasterizer.h"

#include <algorithm>
#include <cmath>

namespace platform {

void PathRasterizer::begin(const PixelRect& region) {
    _region = region;
    _width = std::max(0, region.width());
    _height = std::max(0, region.height());
    const std::size_t need = static_cast<std::size_t>(_width + 2) * _height;
    // The buffer only grows and is not cleared here: a pass relies on the previous resolveInto
    // having zeroed every row it touched.
    if (_area.size() < need) _area.resize(need, 0.0f);
    _minRow = _height;
    _maxRow = -1;
}

void PathRasterizer::addPolygon(const Vec* points, std::size_t count) {
    // Fewer than three points, or an empty region, add nothing.
    if (count < 3 || _width == 0 || _height == 0) return;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec& a = points[i];
        // The modulo closes the polygon with the edge from the last point back to the first.
        const Vec& b = points[(i + 1) % count];
        addEdge({a.x - _region.x0, a.y - _region.y0}, {b.x - _region.x0, b.y - _region.y0});
    }
}

// Splits an edge at the region's left and right sides: the parts outside become vertical
// runs along the side, which leaves the coverage inside the region exact.
void PathRasterizer::addEdge(Vec p0, Vec p1) {
    if (!std::isfinite(p0.x) || !std::isfinite(p0.y) || !std::isfinite(p1.x) ||
        !std::isfinite(p1.y))
        return;
    // Far-away coordinates are pulled in; only absurd inputs reach this bound.
    constexpr double kFar = 1e7;
    p0.y = std::clamp(p0.y, -kFar, kFar), p1.y = std::clamp(p1.y, -kFar, kFar);
    p0.x = std::clamp(p0.x, -kFar, kFar), p1.x = std::clamp(p1.x, -kFar, kFar);
    // A horizontal edge encloses no area across rows.
    if (p0.y == p1.y) return;
    const double right = _width;
    struct Cut {
        double t, x;
    };
    Cut cuts[2];
    int nc = 0;
    for (double x : {0.0, right})
        if ((p0.x < x) != (p1.x < x)) cuts[nc++] = {(x - p0.x) / (p1.x - p0.x), x};
    if (nc == 2 && cuts[0].t > cuts[1].t) std::swap(cuts[0], cuts[1]);
    // Cut points along the edge, in order from p0 to p1.
    Vec pts[4] = {p0};
    int n = 1;
    for (int i = 0; i < nc; ++i) pts[n++] = {cuts[i].x, p0.y + (p1.y - p0.y) * cuts[i].t};
    pts[n++] = p1;
    for (int i = 0; i + 1 < n; ++i) {
        Vec a = pts[i], b = pts[i + 1];
        // Pieces outside the region collapse onto the side, becoming vertical runs at x = 0 or x =
        // width; a run at 0 puts its whole delta into column 0, so the running sum carries it
        // across the row as the outside edge would.
        a.x = std::clamp(a.x, 0.0, right);
        b.x = std::clamp(b.x, 0.0, right);
        accumulateLine(a, b);
    }
}

void PathRasterizer::accumulateLine(Vec p0, Vec p1) {
    if (p0.y == p1.y) return;
    // Downward edges add positive area and upward ones negative, so nested or opposite windings
    // cancel.
    double dir = 1;
    if (p0.y > p1.y) {
        std::swap(p0, p1);
        dir = -1;
    }
    // Rows outside 0..height are dropped, along with edges lying wholly above or below.
    if (p1.y <= 0 || p0.y >= _height) return;
    const double dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    double x = p0.x;
    // An edge starting above row 0 starts at its crossing with y = 0.
    if (p0.y < 0) x -= p0.y * dxdy;
    const int rowStart = static_cast<int>(std::max(0.0, std::floor(p0.y)));
    const int rowEnd = static_cast<int>(std::min(static_cast<double>(_height), std::ceil(p1.y)));
    _minRow = std::min(_minRow, rowStart);
    _maxRow = std::max(_maxRow, rowEnd - 1);
    const int stride = _width + 2;
    const int lastColumn = _width + 1;
    for (int y = rowStart; y < rowEnd; ++y) {
        float* row = _area.data() + static_cast<std::size_t>(y) * stride;
        // The share of this row the edge spans vertically: an edge from y = 0.25 gives dy = 0.75
        // in row 0.
        const double dy = std::min(y + 1.0, p1.y) - std::max(static_cast<double>(y), p0.y);
        const double xnext = x + dxdy * dy;
        const double d = dy * dir;
        const double x0 = std::min(x, xnext), x1 = std::max(x, xnext);
        const double x0floor = std::floor(x0);
        const int x0i = static_cast<int>(x0floor);
        const double x1ceil = std::ceil(x1);
        const int x1i = static_cast<int>(x1ceil);
        const auto add = [&](int column, double value) {
            // Columns are clamped into 0..width + 1; the spare columns width and width + 1 take
            // deltas at the right side and are never read by the resolve.
            row[std::clamp(column, 0, lastColumn)] += static_cast<float>(value);
        };
        // Within one column boundary, the area splits at the midpoint: x from 2.2 to 2.6 has
        // midpoint 2.4, giving 0.6 d to column 2 and 0.4 d to column 3.
        if (x1i <= x0i + 1) {
            const double xmf = 0.5 * (x + xnext) - x0floor;
            add(x0i, d - d * xmf);
            add(x0i + 1, d * xmf);
        } else {
            // Across several columns, s is the coverage gained per column of x; the first and last
            // columns get the triangle areas a0 and am, the inner ones d * s each, so the deltas
            // still sum to d.
            const double s = 1.0 / (x1 - x0);
            const double x0f = x0 - x0floor;
            const double a0 = 0.5 * s * (1 - x0f) * (1 - x0f);
            const double x1f = x1 - x1ceil + 1;
            const double am = 0.5 * s * x1f * x1f;
            add(x0i, d * a0);
            if (x1i == x0i + 2) {
                add(x0i + 1, d * (1 - a0 - am));
            } else {
                const double a1 = s * (1.5 - x0f);
                add(x0i + 1, d * (a1 - a0));
                for (int xi = x0i + 2; xi < x1i - 1; ++xi) add(xi, d * s);
                const double a2 = a1 + (x1i - x0i - 3) * s;
                add(x1i - 1, d * (1 - a2 - am));
            }
            add(x1i, d * am);
        }
        x = xnext;
    }
}

void PathRasterizer::resolveInto(std::vector<std::uint8_t>& mask) {
    const std::size_t size = static_cast<std::size_t>(_width) * _height;
    if (mask.size() < size) mask.resize(size);
    std::fill(mask.begin(), mask.begin() + static_cast<std::ptrdiff_t>(size), 0);
    const int stride = _width + 2;
    for (int y = _minRow; y <= _maxRow; ++y) {
        float* row = _area.data() + static_cast<std::size_t>(y) * stride;
        std::uint8_t* out = mask.data() + static_cast<std::size_t>(y) * _width;
        float sum = 0;
        for (int x = 0; x < _width; ++x) {
            sum += row[x];
            // The absolute value counts either winding direction, and overlaps saturate at full
            // coverage.
            const float cover = std::min(1.0f, std::abs(sum));
            // Rounded to nearest: coverage 0.5 gives 128.
            const auto value = static_cast<std::uint8_t>(cover * 255.0f + 0.5f);
            out[x] = value;
        }
        // Clears the whole row, spare columns included, for the next pass.
        std::fill(row, row + stride, 0.0f);
    }
    _minRow = _height;
    _maxRow = -1;
}

}  // namespace platform
