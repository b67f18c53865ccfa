#include "platform/display/renderer/SimdSpansAvx512.h"

#include <immintrin.h>

#include <cstddef>

#include "platform/runtime/Assert.h"

namespace platform {

namespace {

#define KS_AVX512 __attribute__((target("avx512f,avx512bw,avx2")))

// x * y / 255 rounded, per 16-bit lane, for x, y <= 255 (the scalar mul255 exactly).
KS_AVX512 inline __m512i mul255(__m512i x, __m512i y) {
    const __m512i t = _mm512_add_epi16(_mm512_mullo_epi16(x, y), _mm512_set1_epi16(128));
    return _mm512_srli_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(t, 8)), 8);
}

// (a * w + b * (256 - w)) >> 8 per lane.
KS_AVX512 inline __m512i lerp(__m512i dst, __m512i src, __m512i w) {
    const __m512i iw = _mm512_sub_epi16(_mm512_set1_epi16(256), w);
    return _mm512_srli_epi16(
        _mm512_add_epi16(_mm512_mullo_epi16(src, w), _mm512_mullo_epi16(dst, iw)), 8);
}

// One blend over sixteen-bit lanes of channel values, w the source's weight in each lane.
template <int BLEND>
KS_AVX512 inline __m512i blendLanes(__m512i d, __m512i s, __m512i w) {
    if constexpr (BLEND == SimdSpans::Add) {
        return _mm512_min_epu16(_mm512_add_epi16(d, _mm512_srli_epi16(_mm512_mullo_epi16(s, w), 8)),
                                _mm512_set1_epi16(255));
    } else if constexpr (BLEND == SimdSpans::Normal) {
        return lerp(d, s, w);
    } else {
        const __m512i m = mul255(s, d);
        const __m512i b =
            BLEND == SimdSpans::Multiply ? m : _mm512_sub_epi16(_mm512_add_epi16(s, d), m);
        return lerp(d, b, w);
    }
}

// The channel multipliers of a span, laid out as the lanes they scale: blue and red, green
// and alpha.
struct Multipliers {
    __m512i blueRed, greenAlpha;
};

// Sixteen pixels blended in place, without widening: each pixel's blue and red bytes go to
// the two sixteen-bit lanes of one vector, its green and alpha to another, so every channel
// gets a lane of its own and the results only need shifting back. The same arithmetic as the
// scalar loops, channel for channel. MODULATE: the span has a tint or fade (a multiplier
// below 256; at 256 the product rounds back to the texel's own value, so it is skipped).
template <int BLEND, bool MODULATE>
KS_AVX512 inline __m512i blendSixteen(__m512i dst, __m512i texels, const Multipliers& mul) {
    const __m512i lowBytes = _mm512_set1_epi16(0x00FF);
    __m512i sBlueRed = _mm512_and_si512(texels, lowBytes);
    __m512i sGreenAlpha = _mm512_srli_epi16(texels, 8);
    if constexpr (MODULATE) {
        // (s * m + 128) >> 8 with m <= 256 stays within 16 bits.
        const __m512i half = _mm512_set1_epi16(128);
        sBlueRed =
            _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(sBlueRed, mul.blueRed), half), 8);
        sGreenAlpha = _mm512_srli_epi16(
            _mm512_add_epi16(_mm512_mullo_epi16(sGreenAlpha, mul.greenAlpha), half), 8);
    }
    // The alpha of each pixel mapped 0..255 -> 0..256, in both lanes of the pixel.
    const __m512i a = _mm512_srli_epi32(sGreenAlpha, 16);
    const __m512i weight = _mm512_add_epi32(a, _mm512_srli_epi32(a, 7));
    const __m512i w = _mm512_or_si512(weight, _mm512_slli_epi32(weight, 16));
    const __m512i blueRed = blendLanes<BLEND>(_mm512_and_si512(dst, lowBytes), sBlueRed, w);
    const __m512i greenAlpha = blendLanes<BLEND>(_mm512_srli_epi16(dst, 8), sGreenAlpha, w);
    // Every lane is 0..255 here; the alpha byte is set opaque by the caller.
    return _mm512_or_si512(blueRed, _mm512_slli_epi16(greenAlpha, 8));
}

// FETCH: see SimdSpans::Fetch. A backward block of sixteen is loaded from its last texel on and
// reversed; its mask is reversed with it. `row` follows the block's first texel (for
// Magnified, the first texel of the row's span, and the loads are placed from firstU).
template <int BLEND, int FETCH, bool MODULATE>
KS_AVX512 void drawSpanAs(const SimdSpans::Span& sp) {
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m512i u = _mm512_add_epi32(_mm512_set1_epi32(sp.u),
                                 _mm512_mullo_epi32(lane, _mm512_set1_epi32(sp.du)));
    __m512i v = _mm512_add_epi32(_mm512_set1_epi32(sp.v),
                                 _mm512_mullo_epi32(lane, _mm512_set1_epi32(sp.dv)));
    const __m512i stepU = _mm512_set1_epi32(sp.du * 16), stepV = _mm512_set1_epi32(sp.dv * 16);
    const __m512i stride = _mm512_set1_epi32(sp.stride);
    const Multipliers mul{_mm512_set1_epi32(sp.bm | sp.rm << 16),
                          _mm512_set1_epi32(sp.gm | sp.am << 16)};
    const __m512i opaque = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    // Untinted, unfaded normal drawing copies blocks of opaque texels as they are.
    constexpr bool plainCopy = BLEND == SimdSpans::Normal && !MODULATE;
    std::uint32_t* out = sp.target;
    const int* source = reinterpret_cast<const int*>(sp.source);
    const int* row = source + static_cast<std::ptrdiff_t>(sp.v >> 16) * sp.stride + (sp.u >> 16);
    const __m512i backward =
        _mm512_setr_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    constexpr int rowStep = FETCH == SimdSpans::Magnified ? 0 : 16 * FETCH;
    std::int32_t firstU = sp.u;  // the u of the block's first pixel
    for (int left = sp.count; left > 0; left -= 16, out += 16, row += rowStep) {
        // The lanes inside the span: all sixteen but in the last step, where the others are
        // neither read nor written.
        const __mmask16 live = left >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << left) - 1);
        __m512i texels;
        if constexpr (FETCH == SimdSpans::Forward) {
            texels = _mm512_maskz_loadu_epi32(live, row);
        } else if constexpr (FETCH == SimdSpans::Backward) {
            // Pixel i is the texel 15 - i lanes into the block that ends at this one.
            const __mmask16 inMemory = __mmask16(live << (16 - (left >= 16 ? 16 : left)));
            texels =
                _mm512_permutexvar_epi32(backward, _mm512_maskz_loadu_epi32(inMemory, row - 15));
        } else if constexpr (FETCH == SimdSpans::Magnified) {
            // Sixteen pixels along a row step over at most sixteen of its texels: those that the
            // live lanes use are loaded side by side and spread over the lanes.
            const int lastLane = (left >= 16 ? 16 : left) - 1;
            const int from = firstU >> 16, to = (firstU + lastLane * sp.du) >> 16;
            const int low = from < to ? from : to;
            const __mmask16 used = __mmask16((2u << (from < to ? to - from : from - to)) - 1);
            const __m512i loaded = _mm512_maskz_loadu_epi32(used, row + (low - (sp.u >> 16)));
            const __m512i index =
                _mm512_sub_epi32(_mm512_srai_epi32(u, 16), _mm512_set1_epi32(low));
            texels = _mm512_permutexvar_epi32(index, loaded);
            u = _mm512_add_epi32(u, stepU);
            firstU += 16 * sp.du;
        } else {
            const __m512i index = _mm512_add_epi32(
                _mm512_mullo_epi32(_mm512_srai_epi32(v, 16), stride), _mm512_srai_epi32(u, 16));
            texels = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), live, index, source, 4);
            u = _mm512_add_epi32(u, stepU);
            v = _mm512_add_epi32(v, stepV);
        }
        // Texels of alpha 0 (the clear parts of sprites and overlays) leave the target as it is.
        const __mmask16 visible = _mm512_test_epi32_mask(texels, opaque) & live;
        if (visible == 0) continue;
        if (plainCopy &&
            _mm512_mask_cmpeq_epi32_mask(live, _mm512_and_si512(texels, opaque), opaque) == live) {
            _mm512_mask_storeu_epi32(out, live, texels);
            continue;
        }
        const __m512i dst = _mm512_maskz_loadu_epi32(live, out);
        const __m512i packed =
            _mm512_or_si512(blendSixteen<BLEND, MODULATE>(dst, texels, mul), opaque);
        _mm512_mask_storeu_epi32(out, live, packed);
    }
}

template <int BLEND, int FETCH>
KS_AVX512 void drawSpan(const SimdSpans::Span& sp) {
    // The loop was picked for another step: its loads would read texels off the span's line.
    KS_ASSERT(SimdSpans::fetchFits(static_cast<SimdSpans::Fetch>(FETCH), sp.du, sp.dv));
    // The target is opaque, so a span of alpha 0 draws nothing.
    if (sp.am == 0 || sp.count <= 0) return;
    if (sp.am == 256 && sp.rm == 256 && sp.gm == 256 && sp.bm == 256)
        drawSpanAs<BLEND, FETCH, false>(sp);
    else drawSpanAs<BLEND, FETCH, true>(sp);
}

template <int FETCH>
SimdSpans::Loop loop(SimdSpans::Blend blend) {
    switch (blend) {
        case SimdSpans::Add: return &drawSpan<SimdSpans::Add, FETCH>;
        case SimdSpans::Multiply: return &drawSpan<SimdSpans::Multiply, FETCH>;
        case SimdSpans::Screen: return &drawSpan<SimdSpans::Screen, FETCH>;
        default: return &drawSpan<SimdSpans::Normal, FETCH>;
    }
}

}  // namespace

bool SimdSpansAvx512::supported() {
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}

SimdSpans::Loop SimdSpansAvx512::loopFor(SimdSpans::Blend blend, SimdSpans::Fetch fetch) {
    switch (fetch) {
        case SimdSpans::Forward: return loop<SimdSpans::Forward>(blend);
        case SimdSpans::Backward: return loop<SimdSpans::Backward>(blend);
        case SimdSpans::Magnified: return loop<SimdSpans::Magnified>(blend);
        default: return loop<SimdSpans::Gather>(blend);
    }
}

}  // namespace platform
