#pragma once

#include <cstdint>

namespace assetgen {

// A small seeded generator (xorshift64*) with its own distributions, so the same seed gives the
// same numbers with every compiler and standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed)
        : _state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
        if (_state == 0) _state = 1;
    }
    std::uint64_t next();
    // Uniform in [0, 1).
    float unit();
    // Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    // Uniform integer in [lo, hi].
    int integer(int lo, int hi);
    // Uniform in [-1, 1).
    float signedUnit() { return unit() * 2.0f - 1.0f; }

private:
    std::uint64_t _state;
};

}  // namespace assetgen
