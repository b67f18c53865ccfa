#pragma once

#include <cstdint>

namespace benchworld {

// Deterministic pseudo-random numbers for building a scene: the same scene on every run.
struct Lcg {
    std::uint32_t state = 12345;
    double next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
};

}  // namespace benchworld
