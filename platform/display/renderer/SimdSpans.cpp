#include "platform/display/renderer/SimdSpans.h"

#include <immintrin.h>

#include <atomic>

#include "platform/display/renderer/SimdSpansAvx512.h"
#include "platform/runtime/Assert.h"

namespace platform {

namespace {

#define KS_AVX2 __attribute__((target("avx2")))

// x * y / 255 rounded, per 16-bit lane, for x, y <= 255 (the scalar mul255 exactly).
KS_AVX2 inline __m256i mul255(__m256i x, __m256i y) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// (a * w + b * (256 - w)) >> 8 per lane.
KS_AVX2 inline __m256i lerp(__m256i dst, __m256i src, __m256i w) {
    const __m256i iw = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(src, w), _mm256_mullo_epi16(dst, iw)), 8);
}

// One blend over sixteen-bit lanes of channel values, w the source's weight in each lane.
template <int BLEND>
KS_AVX2 inline __m256i blendLanes(__m256i d, __m256i s, __m256i w) {
    if constexpr (BLEND == SimdSpans::Add) {
        return _mm256_min_epu16(_mm256_add_epi16(d, _mm256_srli_epi16(_mm256_mullo_epi16(s, w), 8)),
                                _mm256_set1_epi16(255));
    } else if constexpr (BLEND == SimdSpans::Normal) {
        return lerp(d, s, w);
    } else {
        const __m256i m = mul255(s, d);
        const __m256i b =
            BLEND == SimdSpans::Multiply ? m : _mm256_sub_epi16(_mm256_add_epi16(s, d), m);
        return lerp(d, b, w);
    }
}

// The channel multipliers of a span, laid out as the lanes they scale: blue and red, green
// and alpha.
struct Multipliers {
    __m256i blueRed, greenAlpha;
};

// Eight pixels blended in place, without widening: each pixel's blue and red bytes go to the
// two sixteen-bit lanes of one vector, its green and alpha to another, so every channel gets
// a lane of its own and the results only need shifting back. The same arithmetic as the
// scalar loops, channel for channel. MODULATE: the span has a tint or fade (a multiplier
// below 256; at 256 the product rounds back to the texel's own value, so it is skipped).
template <int BLEND, bool MODULATE>
KS_AVX2 inline __m256i blendEight(__m256i dst, __m256i texels, const Multipliers& mul) {
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    __m256i sBlueRed = _mm256_and_si256(texels, lowBytes);
    __m256i sGreenAlpha = _mm256_srli_epi16(texels, 8);
    if constexpr (MODULATE) {
        // (s * m + 128) >> 8 with m <= 256 stays within 16 bits.
        const __m256i half = _mm256_set1_epi16(128);
        sBlueRed =
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(sBlueRed, mul.blueRed), half), 8);
        sGreenAlpha = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(sGreenAlpha, mul.greenAlpha), half), 8);
    }
    // The alpha of each pixel mapped 0..255 -> 0..256, in both lanes of the pixel.
    const __m256i a = _mm256_srli_epi32(sGreenAlpha, 16);
    const __m256i weight = _mm256_add_epi32(a, _mm256_srli_epi32(a, 7));
    const __m256i w = _mm256_or_si256(weight, _mm256_slli_epi32(weight, 16));
    const __m256i blueRed = blendLanes<BLEND>(_mm256_and_si256(dst, lowBytes), sBlueRed, w);
    const __m256i greenAlpha = blendLanes<BLEND>(_mm256_srli_epi16(dst, 8), sGreenAlpha, w);
    // Every lane is 0..255 here; the alpha byte is set opaque by the caller.
    return _mm256_or_si256(blueRed, _mm256_slli_epi16(greenAlpha, 8));
}

// Eight lanes in reverse order.
KS_AVX2 inline __m256i reversed(__m256i x) {
    return _mm256_permutevar8x32_epi32(x, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
}

// FETCH Forward or Backward: the span steps exactly one source pixel along a row (du = +-1.0,
// dv = 0), so its texels lie side by side and are read with plain loads (reversed when
// backward) from the first one on.
template <int BLEND, int FETCH, bool MODULATE>
KS_AVX2 void drawSpanAs(const SimdSpans::Span& sp) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i u = _mm256_add_epi32(_mm256_set1_epi32(sp.u),
                                 _mm256_mullo_epi32(lane, _mm256_set1_epi32(sp.du)));
    __m256i v = _mm256_add_epi32(_mm256_set1_epi32(sp.v),
                                 _mm256_mullo_epi32(lane, _mm256_set1_epi32(sp.dv)));
    const __m256i stepU = _mm256_set1_epi32(sp.du * 8), stepV = _mm256_set1_epi32(sp.dv * 8);
    const __m256i stride = _mm256_set1_epi32(sp.stride);
    const Multipliers mul{_mm256_set1_epi32(sp.bm | sp.rm << 16),
                          _mm256_set1_epi32(sp.gm | sp.am << 16)};
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // The target is opaque, so texels of alpha 0 leave it as it is: blocks of eight such texels
    // (the clear parts of sprites and overlays) are skipped.
    // Untinted, unfaded normal drawing copies blocks of eight opaque texels as they are.
    constexpr bool plainCopy = BLEND == SimdSpans::Normal && !MODULATE;
    std::uint32_t* out = sp.target;
    int left = sp.count;
    const int* source = reinterpret_cast<const int*>(sp.source);
    const int* row = source + static_cast<std::ptrdiff_t>(sp.v >> 16) * sp.stride + (sp.u >> 16);
    while (left > 0) {
        __m256i index = _mm256_setzero_si256();
        if constexpr (FETCH == SimdSpans::Gather)
            index = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(v, 16), stride),
                                     _mm256_srai_epi32(u, 16));
        __m256i texels, dst;
        // The lanes inside the span (all of them but in the last step).
        const __m256i live = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lane);
        const bool full = left >= 8;
        if (full) {
            if constexpr (FETCH == SimdSpans::Forward)
                texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row));
            else if constexpr (FETCH == SimdSpans::Backward)
                texels = reversed(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row - 7)));
            else texels = _mm256_i32gather_epi32(source, index, 4);
            const bool clear = _mm256_testz_si256(texels, opaque);
            const bool copy = !clear && plainCopy && _mm256_testc_si256(texels, opaque);
            if (copy) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), texels);
            if (clear || copy) {
                out += 8;
                row += 8 * FETCH;
                left -= 8;
                u = _mm256_add_epi32(u, stepU);
                v = _mm256_add_epi32(v, stepV);
                continue;
            }
            dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
        } else {
            // Only the lanes inside the span are read or written.
            if constexpr (FETCH == SimdSpans::Forward) texels = _mm256_maskload_epi32(row, live);
            else if constexpr (FETCH == SimdSpans::Backward)
                texels = reversed(_mm256_maskload_epi32(row - 7, reversed(live)));
            else
                texels = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), source,
                                                     _mm256_and_si256(index, live), live, 4);
            dst = _mm256_maskload_epi32(reinterpret_cast<const int*>(out), live);
        }
        const __m256i packed =
            _mm256_or_si256(blendEight<BLEND, MODULATE>(dst, texels, mul), opaque);
        if (full) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), packed);
        else _mm256_maskstore_epi32(reinterpret_cast<int*>(out), live, packed);
        out += 8;
        row += 8 * FETCH;
        left -= 8;
        u = _mm256_add_epi32(u, stepU);
        v = _mm256_add_epi32(v, stepV);
    }
}

template <int BLEND, int FETCH>
KS_AVX2 void drawSpan(const SimdSpans::Span& sp) {
    // The loop was picked for another step: its loads would read texels off the span's line.
    KS_ASSERT(SimdSpans::fetchFits(static_cast<SimdSpans::Fetch>(FETCH), sp.du, sp.dv));
    // The target is opaque, so a span of alpha 0 draws nothing.
    if (sp.am == 0) return;
    if (sp.am == 256 && sp.rm == 256 && sp.gm == 256 && sp.bm == 256)
        drawSpanAs<BLEND, FETCH, false>(sp);
    else drawSpanAs<BLEND, FETCH, true>(sp);
}

template <int FETCH>
SimdSpans::Loop avx2Loop(SimdSpans::Blend blend) {
    switch (blend) {
        case SimdSpans::Add: return &drawSpan<SimdSpans::Add, FETCH>;
        case SimdSpans::Multiply: return &drawSpan<SimdSpans::Multiply, FETCH>;
        case SimdSpans::Screen: return &drawSpan<SimdSpans::Screen, FETCH>;
        default: return &drawSpan<SimdSpans::Normal, FETCH>;
    }
}

SimdSpans::Level detectLevel() {
    if (SimdSpansAvx512::supported()) return SimdSpans::Avx512;
    return __builtin_cpu_supports("avx2") ? SimdSpans::Avx2 : SimdSpans::Scalar;
}

std::atomic<int> forcedLevel{-1};
std::atomic<bool> contiguousAllowed{true};
std::atomic<bool> vectorSetUpAllowed{true};

}  // namespace

SimdSpans::Level SimdSpans::supported() {
    static const Level detected = detectLevel();
    return detected;
}

SimdSpans::Level SimdSpans::level() {
    const int forced = forcedLevel.load(std::memory_order_relaxed);
    const Level best = supported();
    return forced < 0 || forced > best ? best : static_cast<Level>(forced);
}

void SimdSpans::force(Level lvl, bool contiguous, bool vectorSetUp) {
    forcedLevel.store(lvl, std::memory_order_relaxed);
    contiguousAllowed.store(contiguous, std::memory_order_relaxed);
    vectorSetUpAllowed.store(vectorSetUp, std::memory_order_relaxed);
}

void SimdSpans::reset() {
    forcedLevel.store(-1, std::memory_order_relaxed);
    contiguousAllowed.store(true, std::memory_order_relaxed);
    vectorSetUpAllowed.store(true, std::memory_order_relaxed);
}

bool SimdSpans::contiguousLoads() { return contiguousAllowed.load(std::memory_order_relaxed); }

bool SimdSpans::vectorRowSetUp() {
    return level() != Scalar && vectorSetUpAllowed.load(std::memory_order_relaxed);
}

bool SimdSpans::fetchFits(Fetch fetch, std::int32_t du, std::int32_t dv) {
    switch (fetch) {
        case Forward: return dv == 0 && du == 65536;
        case Backward: return dv == 0 && du == -65536;
        case Magnified: return dv == 0 && du > -65536 && du < 65536;
        default: return true;
    }
}

SimdSpans::Loop SimdSpans::loopFor(Blend blend, std::int32_t du, std::int32_t dv) {
    Fetch fetch = Gather;
    if (contiguousLoads() && fetchFits(Forward, du, dv)) fetch = Forward;
    if (contiguousLoads() && fetchFits(Backward, du, dv)) fetch = Backward;
    if (level() == Avx512) {
        if (contiguousLoads() && fetchFits(Magnified, du, dv)) fetch = Magnified;
        return SimdSpansAvx512::loopFor(blend, fetch);
    }
    switch (fetch) {
        case Forward: return avx2Loop<Forward>(blend);
        case Backward: return avx2Loop<Backward>(blend);
        default: return avx2Loop<Gather>(blend);
    }
}

}  // namespace platform
