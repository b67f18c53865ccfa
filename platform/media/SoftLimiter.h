#pragma once

namespace platform {

// The mixer's output stage: keeps a sum of many loud voices inside (-1, 1) without the hard
// corners of clipping.
//
// Samples within +-THRESHOLD pass unchanged, bit for bit. Above it the curve bends smoothly
// toward the ceiling of 1, which it never reaches:
//     y = T + (1 - T) * u / (1 + u),   u = (|x| - T) / (1 - T)
// Its slope is 1 at the threshold and below 1 beyond, so the output never moves further from
// one sample to the next than the input did. Being memoryless, it adds no latency and no
// pumping; the sign is kept.
class SoftLimiter {
public:
    // About -0.9 dBFS: the music alone (peaks near 0.9) and ordinary mixes stay untouched.
    static constexpr float THRESHOLD = 0.9f;
    // The largest magnitude an output sample takes: the float just below 1.
    static constexpr float CEILING = 0x1.fffffep-1f;

    static float apply(float sample);
    static void apply(float* samples, int count);
};

}  // namespace platform
