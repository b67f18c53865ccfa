/*
 * Builds closed polygon outlines as Contour point lists and returns transformed copies of them;
 * every function returns a new contour and leaves its input unchanged. The builders place their
 * points in angle order around a centre, without repeating the first point at the end. smooth
 * turns a coarse polygon into a denser curve that still passes through each original point, so a
 * caller can sketch a rough outline, smooth it, then translate, scale or rotate the result.
 */
#include "tools/assetgen/Shapes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Contour Shapes::ellipse(float cx, float cy, float rx, float ry, int segments) {
    Contour c;
    for (int i = 0; i < segments; ++i) {
        // Angles run from 0 up to one step short of a full turn, so the first point is not
        // duplicated; with the default 48 segments the points are 7.5 degrees apart.
        const float a = 6.2831853f * i / segments;
        c.push_back({cx + std::cos(a) * rx, cy + std::sin(a) * ry});
    }
    return c;
}

Contour Shapes::rect(float x, float y, float w, float h) {
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

Contour Shapes::roundRect(float x, float y, float w, float h, float radius) {
    // Caps the radius at half the shorter side so that arcs on opposite corners cannot cross; for
    // example, w=10, h=4 and radius=5 give radius 2.
    radius = std::min({radius, w * 0.5f, h * 0.5f});
    Contour c;
    // Corner centres in the order of the sweep: right-top, right-bottom, left-bottom, left-top (y
    // grows downward). Each arc starts where the previous side's straight edge ends.
    const Vec centres[4] = {{x + w - radius, y + radius},
                            {x + w - radius, y + h - radius},
                            {x + radius, y + h - radius},
                            {x + radius, y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= 6; ++i) {
            // Corner k sweeps from (k-1)*90 to k*90 degrees in 7 points, both ends included, so
            // the outline has 28 points. The straight sides are the gaps between neighbouring
            // arcs.
            const float a = 1.5707963f * (corner - 1) + 1.5707963f * i / 6;
            c.push_back({centres[corner].x + std::cos(a) * radius,
                         centres[corner].y + std::sin(a) * radius});
        }
    }
    return c;
}

Contour Shapes::star(float cx, float cy, float outer, float inner, int points, float rotation) {
    Contour c;
    // Places 2*points vertices pi/points apart, with tips at even i and valleys at odd i; points=5
    // gives 10 vertices 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        const float a = rotation + 3.14159265f * i / points;
        const float r = (i % 2 == 0) ? outer : inner;
        c.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return c;
}

Contour Shapes::translated(const Contour& c, float dx, float dy) {
    Contour out;
    for (const Vec& p : c) out.push_back({p.x + dx, p.y + dy});
    return out;
}

Contour Shapes::scaled(const Contour& c, float sx, float sy, float cx, float cy) {
    Contour out;
    // Scales about the pivot (cx, cy), which stays fixed; the default pivot is the origin.
    for (const Vec& p : c) out.push_back({cx + (p.x - cx) * sx, cy + (p.y - cy) * sy});
    return out;
}

Contour Shapes::rotated(const Contour& c, float degrees, float cx, float cy) {
    // Converts degrees to radians. Because y grows downward on the canvases, a positive angle
    // turns clockwise on the picture.
    const float a = degrees * 3.14159265f / 180.0f, cs = std::cos(a), sn = std::sin(a);
    Contour out;
    for (const Vec& p : c) {
        const float x = p.x - cx, y = p.y - cy;
        out.push_back({cx + x * cs - y * sn, cy + x * sn + y * cs});
    }
    return out;
}

Contour Shapes::smooth(const Contour& c, int steps) {
    Contour out;
    const std::size_t n = c.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The four neighbour indices wrap modulo n, which closes the curve. Using (i + n - 1)
        // avoids unsigned underflow at i = 0. An empty contour skips the loop and returns empty.
        const Vec p0 = c[(i + n - 1) % n], p1 = c[i], p2 = c[(i + 1) % n], p3 = c[(i + 2) % n];
        for (int s = 0; s < steps; ++s) {
            // t stops short of 1 because the next span begins at p2. At t = 0 the formula reduces
            // to p1, so the curve passes through each input point, and the output has n*steps
            // points.
            const float t = static_cast<float>(s) / steps, t2 = t * t, t3 = t2 * t;
            out.push_back({0.5f * (2 * p1.x + (-p0.x + p2.x) * t +
                                   (2 * p0.x - 5 * p1.x + 4 * p2.x - p3.x) * t2 +
                                   (-p0.x + 3 * p1.x - 3 * p2.x + p3.x) * t3),
                           0.5f * (2 * p1.y + (-p0.y + p2.y) * t +
                                   (2 * p0.y - 5 * p1.y + 4 * p2.y - p3.y) * t2 +
                                   (-p0.y + 3 * p1.y - 3 * p2.y + p3.y) * t3)});
        }
    }
    return out;
}

}  // namespace assetgen
