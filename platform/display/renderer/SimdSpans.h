#pragma once

#include <cstdint>

namespace platform {

// Vectorised inner loops for the common tile case: nearest sampling, multipliers of at most
// 1.0 and no offsets, one of the four fast blends onto an opaque target. Eight pixels per step
// with AVX2, sixteen with AVX-512 (masked tails, no scalar remainder); the widest the CPU has
// is chosen at run time. Rows drawn 1:1 (a step of exactly one source pixel along the row) read
// their texels with contiguous loads instead of gathers, mirrored rows with reversed ones, and
// with AVX-512 magnified rows too. The results equal the scalar loops' bit for bit on every path.
class SimdSpans {
public:
    enum Blend { Normal = 0, Add = 1, Multiply = 2, Screen = 3 };

    // The instruction set the loops use; Scalar leaves every span to the scalar loops.
    enum Level { Scalar = 0, Avx2 = 1, Avx512 = 2 };

    struct Span {
        std::uint32_t* target;
        int count;
        std::int32_t u, v, du, dv;  // 16.16 source position of the first pixel and its step
        const std::uint32_t* source;
        int stride;
        // Channel multipliers in 1/256 units, each 0..256: alpha, red, green, blue.
        int am, rm, gm, bm;
    };

    // The widest level this CPU runs.
    static Level supported();
    // The level in use: the supported one unless a lower one was forced.
    static Level level();
    static bool available() { return level() != Scalar; }
    // Forces a level (capped at the supported one), whether 1:1 rows may use contiguous loads
    // and whether the rasteriser's per-row set-up runs in vector lanes (at the Scalar level it
    // never does), so that each path can be compared with the others; reset() restores the
    // defaults. Not to be called while another thread draws.
    static void force(Level level, bool contiguousLoads = true, bool vectorRowSetUp = true);
    static void reset();
    static bool contiguousLoads();
    static bool vectorRowSetUp();

    // How a loop reads its texels: gathered one by one, or loaded side by side from the row
    // for a step of exactly one source pixel forward or backward (1:1, or mirrored), or (AVX-512
    // only) for a step along the row of less than one source pixel either way (a picture drawn
    // larger, as on a full screen), loaded side by side and spread over the lanes.
    enum Fetch { Gather = 0, Forward = 1, Backward = -1, Magnified = 2 };
    // Whether spans stepping (du, dv) may read their texels as `fetch` says.
    static bool fetchFits(Fetch fetch, std::int32_t du, std::int32_t dv);

    // A loop drawing all of a span. The caller guarantees that every sample position lies
    // inside the source.
    using Loop = void (*)(const Span& span);
    // The loop for the spans of one quad, picked once: its blend and its step (du, dv) decide.
    static Loop loopFor(Blend blend, std::int32_t du, std::int32_t dv);
    static void draw(const Span& span, Blend blend) { loopFor(blend, span.du, span.dv)(span); }
};

}  // namespace platform
