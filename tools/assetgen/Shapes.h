#pragma once

#include "tools/assetgen/Vec.h"

namespace assetgen {

// Outline builders and transforms for the drawings.
class Shapes {
public:
    static Contour ellipse(float cx, float cy, float rx, float ry, int segments = 48);
    static Contour rect(float x, float y, float w, float h);
    static Contour roundRect(float x, float y, float w, float h, float radius);
    // A regular polygon or star: `points` tips at radius `outer`, valleys at `inner`.
    static Contour star(float cx, float cy, float outer, float inner, int points,
                        float rotation = 0);
    static Contour translated(const Contour& c, float dx, float dy);
    static Contour scaled(const Contour& c, float sx, float sy, float cx = 0, float cy = 0);
    static Contour rotated(const Contour& c, float degrees, float cx, float cy);
    // A smooth closed curve through the points (Catmull-Rom), `steps` points per span.
    static Contour smooth(const Contour& c, int steps = 6);
};

}  // namespace assetgen
