#pragma once

#include <functional>
#include <string>

// Whether a reader's cost grows with its input and no faster: the reader runs over a hostile
// input at two sizes, and the larger may cost at most MAX_GROWTH_PER_SIZE times the size ratio
// more (4x the input may cost 10x; a quadratic path costs 16x). The costs are ones a shared,
// loaded machine does not move: the CPU time of the calling thread (the best of three runs) and
// the blocks it allocates (count, bytes, most held at once), counted through the sanitizer's
// allocation hooks so that the C libraries' blocks (zlib, FreeType, libvorbis) count too.
namespace testsupport {

struct GrowthCost {
    double cpuSeconds = 0;
    long long allocations = 0;
    long long allocatedBytes = 0;
    // The most bytes held at once during the call, above what was held when it began.
    long long peakBytes = 0;
};

using GrowthReader = std::function<void(const std::string& input)>;

// A cost may grow this many times the input's growth.
inline constexpr double MAX_GROWTH_PER_SIZE = 2.5;

// The least cost of three calls of `reader` on `input`, each measure on its own (the first call
// also pays for what the reader sets up once).
GrowthCost measure(const GrowthReader& reader, const std::string& input);

// Whether allocations can be counted in this build (the sanitizers' hooks); without them only
// the CPU time is compared.
bool allocationsCounted();

struct GrowthLimits {
    // When above 0, the most bytes the larger input may hold per byte of it (plus a MiB): for
    // inputs that inflate (compressed chunks, long silence decoded whole), whose cost grows
    // with their size but by a large factor.
    double heldBytesPerInputByte = 0;
};

// A GoogleTest failure naming the reader, the shape and both costs when a cost of `large`
// grows more than MAX_GROWTH_PER_SIZE times faster than its size over `small`'s.
void expectLinearGrowth(const std::string& readerName, const std::string& shapeName,
                        const std::string& small, const std::string& large,
                        const GrowthReader& reader, const GrowthLimits& limits = {});

}  // namespace testsupport
