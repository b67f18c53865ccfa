#pragma once

#include <cstdint>

namespace platform {

// Vectorised inner loops for the common tile case: nearest sampling, multipliers of at most
// 1.0 and no offsets, one of the four fast blends onto an opaque target. Eight pixels per step
// with AVX2 (chosen at run time); the results equal the scalar loops' bit for bit.
class SimdSpans {
public:
    enum Blend { Normal = 0, Add = 1, Multiply = 2, Screen = 3 };

    struct Span {
        std::uint32_t* target;
        int count;
        std::int32_t u, v, du, dv;  // 16.16 source position of the first pixel and its step
        const std::uint32_t* source;
        int stride;
        // Channel multipliers in 1/256 units, each 0..256: alpha, red, green, blue.
        int am, rm, gm, bm;
    };

    static bool available();
    // Draws all of `span`, the last count % 8 pixels included. The caller guarantees that
    // every sample position lies inside the source.
    static void draw(const Span& span, Blend blend);
};

}  // namespace platform
