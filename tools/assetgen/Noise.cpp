/*
 * Produces repeatable 2D value noise. lattice hashes the seed and an integer corner to a number,
 * value blends the four corners around a point, and fractal adds several value layers.
 */
#include "tools/assetgen/Noise.h"

#include <cmath>

namespace assetgen {

float Noise::lattice(int x, int y) const {
    std::uint32_t h = _seed * 0x27D4EB2Du;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // Keeping the top 24 bits lets the float hold the number exactly, so dividing by 2^24 stays in
    // [0, 1).
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

float Noise::value(float x, float y) const {
    // std::floor rather than a plain cast keeps negative coordinates in the cell below, e.g. -0.3
    // gives corner -1 and fraction 0.7.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    // The smoothstep 3t²−2t³ has zero slope at cell edges, so no creases show between cells.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = lattice(ix, iy), b = lattice(ix + 1, iy);
    const float c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float Noise::fractal(float x, float y, int octaves) const {
    float sum = 0, weight = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += value(x, y) * weight;
        total += weight;
        x *= 2.03f;
        y *= 2.03f;
        weight *= 0.5f;
    }
    // Dividing by the summed weights keeps the result in [0, 1); zero octaves gives 0.
    return total > 0 ? sum / total : 0;
}

}  // namespace assetgen
