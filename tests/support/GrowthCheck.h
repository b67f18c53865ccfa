#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

// Whether a reader's cost grows with its input and no faster. The reader runs over a hostile
// input at two sizes: the smaller is made as large as it takes for the reader to spend
// SMALL_INPUT_CPU_SECONDS on it (within a cap), the larger SIZE_RATIO times that, and the
// larger may cost at most MAX_GROWTH_PER_SIZE times the size ratio more.
//
// The sizes follow from what a quadratic part must show. A reader whose cost at the smaller
// input is a part q quadratic and 1 - q linear costs (1 - q) k + q k^2 times as much at k times
// the input; with q = 1/10, k = 32 makes that 131, where the limit is 2.5 x 32 = 80. A linear
// reader has 2.5 times its growth to spare, for caches the larger input no longer fits and for
// a loaded machine, which slows the larger input more. A power of two as the ratio keeps
// containers that double their room at the same fill in both inputs. Because the smaller size
// comes from the cost, not from a count, a machine twice as fast reads twice the input and a
// quadratic part shows as well there as here.
//
// The costs are ones a shared, loaded machine does not move: the CPU time of the calling thread
// (the least of a few readings) and the blocks it allocates (count, bytes, most held at once),
// counted through the sanitizer's allocation hooks so that the C libraries' blocks (zlib,
// FreeType, libvorbis) count too. CPU time is compared where the heap reuses freed memory at
// once (the growth test's own heap, tests/growth/HeapForMeasuring.cpp). And each input's
// reading must yield what the input holds (its frames, fields, lines or pixels), so that no row
// times a refusal.
namespace testsupport {

struct GrowthCost {
    double cpuSeconds = 0;
    long long allocations = 0;
    long long allocatedBytes = 0;
    // The most bytes held at once during the call, above what was held when it began.
    long long peakBytes = 0;
};

inline constexpr std::size_t SIZE_RATIO = 32;
inline constexpr double MAX_GROWTH_PER_SIZE = 2.5;
inline constexpr double SMALL_INPUT_CPU_SECONDS = 0.01;

using GrowthReader = std::function<void(const std::string& input)>;

// The least cost of three calls of `reader` on `input`, each measure on its own (the first call
// also pays for what the reader sets up once).
GrowthCost measure(const GrowthReader& reader, const std::string& input);

// Whether allocations can be counted in this build (the sanitizers' hooks); without them only
// the CPU time is compared.
bool allocationsCounted();

// An input ready to be read, as often as it is measured.
struct GrowthInput {
    std::size_t bytes = 0;
    // Reads the input once and says how much of it was read: frames, fields, lines, pixels.
    std::function<std::size_t()> read;
};

// A reader that takes the input's bytes, and the input it reads.
using CountingReader = std::function<std::size_t(const std::string& input)>;
GrowthInput readingOf(std::string input, CountingReader reader);

struct GrowthCase {
    std::string reader;
    std::string shape;
    // The input holding `count` of the shape's repeated pieces, and what reading it yields.
    std::function<GrowthInput(std::size_t count)> input;
    std::function<std::size_t(std::size_t count)> expectedWork;
    std::size_t firstCount = 1;
    // Caps on the larger input, for formats and readers with limits of their own: a row at its
    // cap is compared at the cap, its costs below the floors taken as the floors.
    std::size_t mostCount = SIZE_MAX;
    std::size_t mostBytes = std::size_t{64} << 20;
    // When above 0, the most bytes the larger input may hold per byte of it (plus a MiB): for
    // inputs that inflate (compressed chunks, long silence decoded whole), whose cost grows
    // with their size but by a large factor.
    double heldBytesPerInputByte = 0;
};

// How GoogleTest names a case: its reader and shape.
void PrintTo(const GrowthCase& growth, std::ostream* out);

struct GrowthSizes {
    std::size_t smallCount = 0;
    // Whether a cap stopped the smaller input short of its CPU time.
    bool capped = false;
};

// The smaller input's count: doubled (or more, by how far the cost is short) from the first
// until one reading costs SMALL_INPUT_CPU_SECONDS, or the cap is reached.
GrowthSizes sizesByCost(const GrowthCase& growth);

// A GoogleTest failure naming the reader, the shape and both costs when a reading does not
// yield what its input holds, or a cost of the larger input grows more than
// MAX_GROWTH_PER_SIZE times faster than its size over the smaller's.
void expectLinearGrowth(const GrowthCase& growth);
// The same at a given smaller count.
void expectLinearGrowthFrom(const GrowthCase& growth, std::size_t smallCount);

// Hostile keys against ordinary ones: at COMPARED_AT times the count at which the ordinary input
// costs SMALL_INPUT_CPU_SECONDS, the hostile input's CPU time may be at most `factor` times the
// ordinary's. (How the hostile input's cost grows is expectLinearGrowth's.)
inline constexpr std::size_t COMPARED_AT = 8;
void expectCostNear(const GrowthCase& hostile, const GrowthCase& ordinary, double factor);

}  // namespace testsupport
