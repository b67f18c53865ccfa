/*
 * Plain two-dimensional float vector with componentwise sum, difference, scaling and Euclidean
 * length; a Contour is an ordered list of them.
 */
#pragma once

#include <cmath>
#include <vector>

namespace assetgen {

struct Vec {
    float x = 0, y = 0;
    Vec operator+(Vec o) const { return {x + o.x, y + o.y}; }
    Vec operator-(Vec o) const { return {x - o.x, y - o.y}; }
    Vec operator*(float k) const { return {x * k, y * k}; }
    float length() const { return std::sqrt(x * x + y * y); }
};

// One closed outline.
using Contour = std::vector<Vec>;

}  // namespace assetgen
