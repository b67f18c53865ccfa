/*
 * Advances the xorshift64* state and derives floats and bounded integers from it.
 */
#include "tools/assetgen/Rng.h"

namespace assetgen {

std::uint64_t Rng::next() {
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    return _state * 0x2545F4914F6CDD1Dull;
}

// The top 24 bits fit a float exactly, so unit stays below 1.
float Rng::unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }

int Rng::integer(int lo, int hi) {
    const auto span = static_cast<std::uint64_t>(hi - lo + 1);
    return lo + static_cast<int>(next() % span);
}

}  // namespace assetgen
