#pragma once

#include <cstdint>

namespace assetgen {

// Smooth value noise from a hashed lattice: the same (x, y, seed) always gives the same value.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _seed(seed) {}
    // Lattice value in [0, 1).
    float lattice(int x, int y) const;
    // Smoothly interpolated value in [0, 1).
    float value(float x, float y) const;
    // Sum of `octaves` layers, each twice as fine and half as strong; result in about [0, 1).
    float fractal(float x, float y, int octaves) const;

private:
    std::uint32_t _seed;
};

}  // namespace assetgen
