/*
 * Builds a stroke's outline as separate polygons rather than one traced shape. buildPieces first
 * drops repeated points, then emits one quad per segment, bevel, miter or disc pieces at each
 * corner (every vertex of a closed outline), and discs or lengthened end segments as caps. build
 * then reverses any piece whose signed area is negative, so that all pieces share one winding. The
 * pieces overlap at corners and ends, so they only make sense rasterised together as a union.
 */
#include "platform/display/renderer/StrokeBuilder.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;

using Vec = PathRasterizer::Vec;

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double length(Vec a) { return std::hypot(a.x, a.y); }

// The points without consecutive duplicates (zero-length segments have no direction).
std::vector<Vec> distinctPoints(const std::vector<Vec>& points, bool closed) {
    std::vector<Vec> out;
    for (const Vec& p : points)
        if (out.empty() || length(p - out.back()) > 1e-9) out.push_back(p);
    // On a closed outline, a last point repeating the first would make a zero-length closing
    // segment, so it goes too.
    if (closed && out.size() > 1 && length(out.front() - out.back()) <= 1e-9) out.pop_back();
    return out;
}

}  // namespace

// The shoelace sum is twice the signed area: (0,0),(1,0),(1,1) sums 0 + 1 + 0 = 1 and is kept. A
// negative sum reverses the points, and a zero-area piece is left as it is.
void StrokeBuilder::orientPositively(Polygon& polygon) {
    double area = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        area += cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    if (area < 0) std::reverse(polygon.begin(), polygon.end());
}

void StrokeBuilder::build(const std::vector<Vec>& input, bool closed, const StrokeStyle& style,
                          std::vector<Polygon>& out) {
    // Only the pieces added by this call are reoriented; polygons already in `out` are untouched.
    const std::size_t first = out.size();
    buildPieces(input, closed, style, out);
    for (std::size_t i = first; i < out.size(); ++i) orientPositively(out[i]);
}

void StrokeBuilder::buildPieces(const std::vector<Vec>& input, bool closed,
                                const StrokeStyle& style, std::vector<Polygon>& out) {
    const double hw = style.thickness / 2;
    const std::vector<Vec> pts = distinctPoints(input, closed);
    const std::size_t n = pts.size();
    // `!(hw > 0)` also rejects a NaN thickness, not only zero or negative ones.
    if (n == 0 || !(hw > 0)) return;
    // A lone point has no direction, so only a round cap marks it.
    if (n == 1) {
        if (style.caps == CapsStyle::ROUND) addDisc(pts[0], hw, out);
        return;
    }
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        Vec a = pts[i], b = pts[(i + 1) % n];
        const Vec d = (b - a) * (1 / length(b - a));
        // Square caps lengthen the first segment backwards and the last one forwards by hw:
        // thickness 4 from (0,0) to (10,0) gives a quad from x = -2 to 12.
        if (!closed && style.caps == CapsStyle::SQUARE) {
            if (i == 0) a = a - d * hw;
            if (i == segments - 1) b = b + d * hw;
        }
        // The unit direction turned a quarter and scaled to hw: d = (1,0) with hw 2 gives (0,2),
        // so the quad reaches 2 on each side.
        const Vec nrm{-d.y * hw, d.x * hw};
        out.push_back({a + nrm, b + nrm, b - nrm, a - nrm});
    }
    // Joints at corners (every vertex of a closed outline).
    for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
        const Vec prev = pts[(i + n - 1) % n], v = pts[i], next = pts[(i + 1) % n];
        addJoint(v, (v - prev) * (1 / length(v - prev)), (next - v) * (1 / length(next - v)), hw,
                 style, out);
    }
    if (!closed && style.caps == CapsStyle::ROUND) {
        addDisc(pts.front(), hw, out);
        addDisc(pts.back(), hw, out);
    }
}

void StrokeBuilder::addDisc(Vec c, double r, std::vector<Polygon>& out) {
    // The vertex count grows with the square root of the radius and is held within 8..256: r = 1
    // gives ceil(2π·2) = 13 vertices, and r = 100 gives 126.
    const int n = std::clamp(static_cast<int>(std::ceil(2 * kPi * std::sqrt(r * 4))), 8, 256);
    Polygon disc;
    disc.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double t = 2 * kPi * i / n;
        disc.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    out.push_back(std::move(disc));
}

void StrokeBuilder::addJoint(Vec v, Vec d1, Vec d2, double hw, const StrokeStyle& style,
                             std::vector<Polygon>& out) {
    // Going straight on, the two quads already meet flush, so no joint piece is needed.
    if (std::abs(cross(d1, d2)) < 1e-9 && dot(d1, d2) > 0) return;  // straight on
    if (style.joints == JointStyle::ROUND) return addDisc(v, hw, out);
    const Vec n1{-d1.y * hw, d1.x * hw}, n2{-d2.y * hw, d2.x * hw};
    for (double side : {1.0, -1.0}) {
        const Vec p1 = v + n1 * side, p2 = v + n2 * side;
        out.push_back({v, p1, p2});
        if (style.joints != JointStyle::MITER) continue;
        // The tip where the two offset edges meet, when it lies ahead (the outer side) and
        // within the miter limit.
        const double denom = cross(d1, d2);
        if (std::abs(denom) < 1e-12) continue;
        // Solves p1 + t·d1 = p2 + s·d2 for t. For a right turn d1 = (1,0), d2 = (0,1), hw 1, side
        // +1 gives t = -1 (no tip), while side -1 gives t = 1 and tip = v + (1,-1), √2 from v, so
        // it is kept only when the miter limit is at least √2.
        const double t = cross(p2 - p1, d2) / denom;
        const Vec tip = p1 + d1 * t;
        if (t > 0 && length(tip - v) <= style.miterLimit * hw) out.push_back({v, p1, tip, p2});
    }
}

}  // namespace platform
