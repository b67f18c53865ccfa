#pragma once

#include <cstdint>

namespace platform {

// The runtime's own random source, behind Math.random-style calls. It is separate from the
// engine's seeded generator, so drawing here never shifts the engine's sequence.
class RuntimeRandom {
public:
    // Uniform in [0, 1).
    static double random();
    // Uniform Int in [0, max); 0 when max is not positive.
    static int randomInt(int max);
    // Makes the sequence repeatable (tests); it starts from a random seed otherwise.
    static void seed(std::uint64_t value);
};

}  // namespace platform
