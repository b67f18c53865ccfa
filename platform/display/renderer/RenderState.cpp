/*
 * Builds the state a child draws under from its parent's, and narrows the target-pixel clip.
 * clipToLocal maps a local rectangle's four corners through the world matrix and hands their
 * bounding box to clipToTarget, which rounds it to pixels and intersects it with the current clip.
 */
#include "platform/display/renderer/RenderState.h"

#include <algorithm>
#include <cmath>

namespace platform {

RenderState RenderState::child(const Matrix& local, const ColorTransform& localColor,
                               BlendMode mode) const {
    RenderState s = *this;
    s.matrix.copyFrom(local);
    s.matrix.concat(matrix);
    ColorTransform parent = colorTransform;
    parent.concat(localColor);
    s.colorTransform = parent;
    if (mode != BlendMode::NORMAL) s.blendMode = mode;
    return s;
}

void RenderState::clipToLocal(const Rectangle& r) {
    const Point corners[4] = {matrix.transformPoint(Point(r.x, r.y)),
                              matrix.transformPoint(Point(r.get_right(), r.y)),
                              matrix.transformPoint(Point(r.x, r.get_bottom())),
                              matrix.transformPoint(Point(r.get_right(), r.get_bottom()))};
    double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    clipToTarget(Rectangle(minX, minY, maxX - minX, maxY - minY));
}

void RenderState::clipToTarget(const Rectangle& r) {
    // A pixel belongs to the clip when its centre lies inside the rectangle.
    const auto edge = [](double v) {
        // For example, left edge 2.5 gives ceil(2.0) = 2, so pixel 2 (centre 2.5) is kept, while a
        // right edge of 2.5 gives x1 = 2, excluding it, matching the half-open PixelRect.
        const double e = std::ceil(v - 0.5);
        return static_cast<int>(std::clamp(e, -1e8, 1e8));
    };
    const PixelRect box{edge(r.x), edge(r.y), edge(r.get_right()), edge(r.get_bottom())};
    // Intersecting only ever shrinks the clip; disjoint boxes leave x1 <= x0 or y1 <= y0, which
    // isEmpty reports.
    clip = clip.intersect(box);
}

}  // namespace platform
