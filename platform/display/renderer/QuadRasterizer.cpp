#include "platform/display/renderer/QuadRasterizer.h"

#include <immintrin.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/display/renderer/PixelOps.h"
#include "platform/display/renderer/SimdSpans.h"
#include "platform/runtime/Assert.h"

namespace platform {

namespace {

struct Source {
    const std::uint32_t* pixels;
    int stride;
    int maxU, maxV;  // width - 1, height - 1
};

using FastBlend = PixelOps::FastBlend;
constexpr int Normal = PixelOps::Normal, Add = PixelOps::Add, Multiply = PixelOps::Multiply,
              Screen = PixelOps::Screen, Generic = PixelOps::Generic;

inline int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The caller has trimmed the span so that every position is inside the source.
inline std::uint32_t sampleNearest(const Source& s, std::int32_t u, std::int32_t v) {
    return s.pixels[static_cast<std::ptrdiff_t>(v >> 16) * s.stride + (u >> 16)];
}

// Bilinear sample at the pixel-centre-corrected position, mixed with alpha weighting so that
// transparent neighbours do not darken the colour.
inline std::uint32_t sampleBilinear(const Source& s, std::int32_t u, std::int32_t v) {
    const std::int32_t fu = u - 32768, fv = v - 32768;
    const int x0 = fu >> 16, y0 = fv >> 16;
    const std::uint32_t fx = (static_cast<std::uint32_t>(fu) >> 9) & 127;
    const std::uint32_t fy = (static_cast<std::uint32_t>(fv) >> 9) & 127;
    const int xa = clampInt(x0, 0, s.maxU), xb = clampInt(x0 + 1, 0, s.maxU);
    const int ya = clampInt(y0, 0, s.maxV), yb = clampInt(y0 + 1, 0, s.maxV);
    const std::uint32_t* r0 = s.pixels + static_cast<std::ptrdiff_t>(ya) * s.stride;
    const std::uint32_t* r1 = s.pixels + static_cast<std::ptrdiff_t>(yb) * s.stride;
    const std::uint32_t p[4] = {r0[xa], r0[xb], r1[xa], r1[xb]};
    const std::uint32_t w[4] = {(128 - fx) * (128 - fy), fx * (128 - fy), (128 - fx) * fy, fx * fy};
    std::uint32_t aw = 0, r = 0, g = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t wa = (p[i] >> 24) * w[i];
        aw += wa;
        r += ((p[i] >> 16) & 0xFF) * wa;
        g += ((p[i] >> 8) & 0xFF) * wa;
        b += (p[i] & 0xFF) * wa;
    }
    if (aw == 0) return 0;
    const std::uint32_t half = aw / 2;
    return PixelOps::pack((aw + 8192) >> 14, (r + half) / aw, (g + half) / aw, (b + half) / aw);
}

template <int COLOR>
inline std::uint32_t modulate(std::uint32_t p, const ColorMod& m) {
    std::uint32_t a = ((p >> 24) * m.am + 128) >> 8;
    if constexpr (COLOR == ColorMod::AlphaOnly) {
        if (a > 255) a = 255;
        return (p & 0x00FFFFFFu) | a << 24;
    } else {
        int r = static_cast<int>((((p >> 16) & 0xFF) * m.rm + 128) >> 8);
        int g = static_cast<int>((((p >> 8) & 0xFF) * m.gm + 128) >> 8);
        int b = static_cast<int>(((p & 0xFF) * m.bm + 128) >> 8);
        int ai = static_cast<int>(a);
        if constexpr (COLOR == ColorMod::Full) r += m.ro, g += m.go, b += m.bo, ai += m.ao;
        return PixelOps::pack(clampInt(ai, 0, 255), clampInt(r, 0, 255), clampInt(g, 0, 255),
                              clampInt(b, 0, 255));
    }
}

template <bool SMOOTH, int COLOR, int BLEND, bool OPAQUE>
void span(std::uint32_t* d, int n, std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv,
          const Source& src, const ColorMod& m, BlendMode mode) {
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        const std::uint32_t texel = SMOOTH ? sampleBilinear(src, u, v) : sampleNearest(src, u, v);
        const std::uint32_t s = modulate<COLOR>(texel, m);
        if constexpr (OPAQUE && BLEND != Generic) {
            if ((s >> 24) != 0) d[i] = PixelOps::blendOpaque<BLEND>(d[i], s);
        } else {
            d[i] = PixelOps::blend(mode, d[i], s, OPAQUE);
        }
    }
}

using SpanFn = void (*)(std::uint32_t*, int, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                        const Source&, const ColorMod&, BlendMode);

template <bool SMOOTH, int COLOR, int BLEND>
SpanFn pickOpacity(bool opaque) {
    return opaque ? &span<SMOOTH, COLOR, BLEND, true> : &span<SMOOTH, COLOR, BLEND, false>;
}

template <bool SMOOTH, int COLOR>
SpanFn pickBlend(int blend, bool opaque) {
    switch (blend) {
        case Normal: return pickOpacity<SMOOTH, COLOR, Normal>(opaque);
        case Add: return pickOpacity<SMOOTH, COLOR, Add>(opaque);
        case Multiply: return pickOpacity<SMOOTH, COLOR, Multiply>(opaque);
        case Screen: return pickOpacity<SMOOTH, COLOR, Screen>(opaque);
        default: return pickOpacity<SMOOTH, COLOR, Generic>(opaque);
    }
}

template <bool SMOOTH>
SpanFn pickColor(ColorMod::Kind kind, int blend, bool opaque) {
    switch (kind) {
        case ColorMod::AlphaOnly: return pickBlend<SMOOTH, ColorMod::AlphaOnly>(blend, opaque);
        case ColorMod::Tint: return pickBlend<SMOOTH, ColorMod::Tint>(blend, opaque);
        default: return pickBlend<SMOOTH, ColorMod::Full>(blend, opaque);
    }
}

// Narrows [lo, hi) to the x where 0 <= slope*x + base < limit; `inverse` is 1 / slope, or 0
// for a slope too small to divide by.
inline void limitInterval(double slope, double inverse, double base, double limit, double& lo,
                          double& hi) {
    if (inverse == 0) {
        if (base < 0 || base >= limit) hi = lo;
        return;
    }
    double t0 = -base * inverse, t1 = (limit - base) * inverse;
    if (slope < 0) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
}

inline double reciprocal(double slope) { return std::abs(slope) < 1e-12 ? 0 : 1 / slope; }

// A 16.16 fixed-point value, rounded to nearest (the inputs stay far inside +-2^31).
inline std::int32_t toFixed(double v) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(v * 65536 + 2147483648.5) -
                                     2147483648LL);
}

// Whether the vector loops can draw this quad: their cases only.
bool vectorFits(const TexturedQuad& q, int blend, bool opaqueTarget) {
    const ColorMod& c = q.color;
    return !q.smooth && opaqueTarget && blend != Generic && c.kind != ColorMod::Full &&
           c.am <= 256 && c.rm <= 256 && c.gm <= 256 && c.bm <= 256 && SimdSpans::available();
}

// The pixel whose centre is the first at or after a real coordinate: ceil(v - 0.5), without
// a library call (this runs twice per row).
inline int firstPixelAtOrAfter(double v) {
    v = v - 0.5;
    if (!(v >= -1e8)) v = -1e8;  // NaN included
    if (v > 1e8) v = 1e8;
    const int i = static_cast<int>(v);  // truncates toward zero
    return i + (static_cast<double>(i) < v ? 1 : 0);
}

// Where one target row meets the source: the first pixel, how many, and the 16.16 source
// position of the first one.
struct RowSpan {
    int x0 = 0, count = 0;
    std::int32_t u = 0, v = 0;
};

// The scalar per-row set-up: each axis of the source narrows the row in turn.
class ScalarRowSetUp {
public:
    ScalarRowSetUp(const Matrix& inv, double w, double h)
        : inv_(inv), w_(w), h_(h), ra_(reciprocal(inv.a)), rb_(reciprocal(inv.b)) {}

    // False for a row that misses the source.
    bool cross(int y, const PixelRect& clip, RowSpan& row) const {
        const double cy = y + 0.5;
        const double baseU = inv_.c * cy + inv_.tx, baseV = inv_.d * cy + inv_.ty;
        double lo = -1e9, hi = 1e9;
        limitInterval(inv_.a, ra_, baseU, w_, lo, hi);
        limitInterval(inv_.b, rb_, baseV, h_, lo, hi);
        if (!(hi > lo)) return false;
        row.x0 = std::max(clip.x0, firstPixelAtOrAfter(lo));
        row.count = std::min(clip.x1, firstPixelAtOrAfter(hi)) - row.x0;
        if (row.count <= 0) return false;
        const double cx = row.x0 + 0.5;
        row.u = toFixed(inv_.a * cx + baseU);
        row.v = toFixed(inv_.b * cx + baseV);
        return true;
    }

private:
    const Matrix& inv_;
    double w_, h_, ra_, rb_;
};

#define KS_AVX2 __attribute__((target("avx2")))

// The scalar set-up for four rows at once, one row per AVX2 lane, operation for operation as
// the scalar one (same roundings, ties and NaN cases), so that it gives the very same rows. (The
// file is built without floating-point contraction, so neither form fuses a multiply and add.)
class BatchedRowSetUp {
public:
    BatchedRowSetUp(const Matrix& inv, double w, double h)
        : inv_(inv), w_(w), h_(h), ra_(reciprocal(inv.a)), rb_(reciprocal(inv.b)) {}

    bool cross(int y, const PixelRect& clip, RowSpan& row) const {
        if (y < first_ || y >= first_ + 4) {
            crossFour(y, clip);
            first_ = y;
        }
        row = rows_[y - first_];
        return row.count > 0;
    }

private:
    // One source axis narrowing [lo, hi) in every lane, as limitInterval does.
    KS_AVX2 static void limit(double slope, double inverse, __m256d base, double size, __m256d& lo,
                              __m256d& hi, __m256d& outside) {
        const __m256d zero = _mm256_setzero_pd(), limit = _mm256_set1_pd(size);
        if (inverse == 0) {
            outside = _mm256_or_pd(outside, _mm256_or_pd(_mm256_cmp_pd(base, zero, _CMP_LT_OQ),
                                                         _mm256_cmp_pd(base, limit, _CMP_GE_OQ)));
            return;
        }
        const __m256d r = _mm256_set1_pd(inverse);
        __m256d t0 = _mm256_mul_pd(_mm256_xor_pd(base, _mm256_set1_pd(-0.0)), r);
        __m256d t1 = _mm256_mul_pd(_mm256_sub_pd(limit, base), r);
        if (slope < 0) std::swap(t0, t1);
        // max_pd(a, b) is a > b ? a : b, min_pd(a, b) a < b ? a : b: std::max and std::min's ties.
        lo = _mm256_max_pd(t0, lo);
        hi = _mm256_min_pd(t1, hi);
    }

    // firstPixelAtOrAfter in every lane: ceil(v - 0.5), clamped to +-1e8 (NaN to -1e8).
    KS_AVX2 static __m128i firstPixels(__m256d v) {
        v = _mm256_sub_pd(v, _mm256_set1_pd(0.5));
        const __m256d low = _mm256_set1_pd(-1e8);
        v = _mm256_blendv_pd(low, v, _mm256_cmp_pd(v, low, _CMP_GE_OQ));
        v = _mm256_min_pd(v, _mm256_set1_pd(1e8));
        return _mm256_cvttpd_epi32(_mm256_round_pd(v, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC));
    }

    // toFixed in every lane, for values inside the source (as every drawn row's are): the
    // truncation of a non-negative value is its floor, and removing the offset is exact.
    KS_AVX2 static __m128i toFixedFour(__m256d v) {
        const __m256d t =
            _mm256_add_pd(_mm256_mul_pd(v, _mm256_set1_pd(65536)), _mm256_set1_pd(2147483648.5));
        const __m256d whole = _mm256_round_pd(t, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        return _mm256_cvttpd_epi32(_mm256_sub_pd(whole, _mm256_set1_pd(2147483648.0)));
    }

    KS_AVX2 void crossFour(int y, const PixelRect& clip) const {
        const __m256d cy = _mm256_add_pd(
            _mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(y), _mm_setr_epi32(0, 1, 2, 3))),
            _mm256_set1_pd(0.5));
        const __m256d baseU =
            _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(inv_.c), cy), _mm256_set1_pd(inv_.tx));
        const __m256d baseV =
            _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(inv_.d), cy), _mm256_set1_pd(inv_.ty));
        __m256d lo = _mm256_set1_pd(-1e9), hi = _mm256_set1_pd(1e9), outside = _mm256_setzero_pd();
        limit(inv_.a, ra_, baseU, w_, lo, hi, outside);
        limit(inv_.b, rb_, baseV, h_, lo, hi, outside);
        const __m256d crossing = _mm256_andnot_pd(outside, _mm256_cmp_pd(hi, lo, _CMP_GT_OQ));
        const __m128i x0 = _mm_max_epi32(_mm_set1_epi32(clip.x0), firstPixels(lo));
        const __m128i x1 = _mm_min_epi32(_mm_set1_epi32(clip.x1), firstPixels(hi));
        const __m256d cx = _mm256_add_pd(_mm256_cvtepi32_pd(x0), _mm256_set1_pd(0.5));
        const __m128i u =
            toFixedFour(_mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(inv_.a), cx), baseU));
        const __m128i v =
            toFixedFour(_mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(inv_.b), cx), baseV));
        alignas(16) int xs[4], counts[4], us[4], vs[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(xs), x0);
        _mm_store_si128(reinterpret_cast<__m128i*>(counts), _mm_sub_epi32(x1, x0));
        _mm_store_si128(reinterpret_cast<__m128i*>(us), u);
        _mm_store_si128(reinterpret_cast<__m128i*>(vs), v);
        // Rows that miss the source get no pixels.
        const int crossed = _mm256_movemask_pd(crossing);
        for (int k = 0; k < 4; ++k)
            rows_[k] = RowSpan{xs[k], (crossed >> k & 1) ? counts[k] : 0, us[k], vs[k]};
    }

    const Matrix& inv_;
    double w_, h_, ra_, rb_;
    mutable int first_ = INT_MIN / 2;
    mutable RowSpan rows_[4];
};

// The set-up of an unrotated, unsheared quad (inverse b = c = 0): where a row enters and leaves
// the source and its first u do not depend on the row, so they are found once, with the scalar
// formulas (giving the same values); per row only v is worked out and checked.
class AxisAlignedRowSetUp {
public:
    static bool fits(const Matrix& inv) { return inv.b == 0 && inv.c == 0; }

    AxisAlignedRowSetUp(const Matrix& inv, double w, double h, const PixelRect& clip)
        : d_(inv.d), ty_(inv.ty), h_(h) {
        double lo = -1e9, hi = 1e9;
        limitInterval(inv.a, reciprocal(inv.a), inv.tx, w, lo, hi);
        if (!(hi > lo)) return;
        span_.x0 = std::max(clip.x0, firstPixelAtOrAfter(lo));
        span_.count = std::min(clip.x1, firstPixelAtOrAfter(hi)) - span_.x0;
        span_.u = toFixed(inv.a * (span_.x0 + 0.5) + inv.tx);
    }

    bool cross(int y, const PixelRect&, RowSpan& row) const {
        const double baseV = d_ * (y + 0.5) + ty_;
        if (span_.count <= 0 || baseV < 0 || baseV >= h_) return false;
        row = span_;
        row.v = toFixed(baseV);
        return true;
    }

private:
    double d_, ty_, h_;
    RowSpan span_;
};

// Rasterises rows y0..y1 of a quad, each row's extent found by `setUp`.
template <class SetUp>
void drawRows(const TexturedQuad& q, const RasterTarget& t, const SetUp& setUp, int y0, int y1,
              const Matrix& inv) {
    const Source src{q.pixels, q.stride, q.width - 1, q.height - 1};
    const int blend = PixelOps::fastBlendOf(q.blend);
    const SpanFn fn = q.smooth ? pickColor<true>(q.color.kind, blend, t.opaque)
                               : pickColor<false>(q.color.kind, blend, t.opaque);
    const std::int32_t du = toFixed(inv.a), dv = toFixed(inv.b);
    const SimdSpans::Loop vectorLoop =
        vectorFits(q, blend, t.opaque)
            ? SimdSpans::loopFor(static_cast<SimdSpans::Blend>(blend), du, dv)
            : nullptr;
    const std::int64_t maxU = static_cast<std::int64_t>(q.width) << 16;
    const std::int64_t maxV = static_cast<std::int64_t>(q.height) << 16;
    const auto inside = [&](std::int64_t u, std::int64_t v) {
        return u >= 0 && u < maxU && v >= 0 && v < maxV;
    };

    RowSpan r;
    for (int y = y0; y < y1; ++y) {
        if (!setUp.cross(y, t.clip, r)) continue;
        std::int32_t u = r.u, v = r.v;
        int x0 = r.x0, n = r.count;
        // Rounding may put an end sample a hair outside the source: such pixels are dropped,
        // which keeps every read inside without a test per pixel.
        while (n > 0 && !inside(u, v)) u += du, v += dv, ++x0, --n;
        while (n > 0 && !inside(u + std::int64_t(n - 1) * du, v + std::int64_t(n - 1) * dv)) --n;
        if (n == 0) continue;
        // The walk is a straight line, so its ends inside the source put every sample inside:
        // checked once per span, as the sanitizers do not see the vector loops' gathers.
        KS_ASSERT(inside(u, v) &&
                  inside(u + std::int64_t(n - 1) * du, v + std::int64_t(n - 1) * dv));
        KS_ASSERT(y >= t.clip.y0 && y < t.clip.y1 && x0 >= t.clip.x0 && x0 + n <= t.clip.x1);
        std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride + x0;
        if (vectorLoop) {
            vectorLoop(SimdSpans::Span{row, n, u, v, du, dv, q.pixels, q.stride, q.color.am,
                                       q.color.rm, q.color.gm, q.color.bm});
        } else {
            fn(row, n, u, v, du, dv, src, q.color, q.blend);
        }
    }
}

}  // namespace

void QuadRasterizer::draw(const TexturedQuad& q, const RasterTarget& t) {
    if (!q.pixels || q.width <= 0 || q.height <= 0 || t.clip.isEmpty()) return;
    if (q.color.invisible() && q.blend != BlendMode::ERASE && q.blend != BlendMode::ALPHA) return;
    const Matrix& m = q.toTarget;
    const double det = m.determinant();
    if (!(std::abs(det) > 1e-12) || !std::isfinite(det) || !std::isfinite(m.tx) ||
        !std::isfinite(m.ty))
        return;
    Matrix inv = m.clone();
    inv.invert();

    // Rows whose centres fall inside the quad's vertical extent.
    const double w = q.width, h = q.height;
    const double ys[4] = {m.ty, m.b * w + m.ty, m.d * h + m.ty, m.b * w + m.d * h + m.ty};
    const int y0 = std::max(t.clip.y0, firstPixelAtOrAfter(*std::min_element(ys, ys + 4)));
    const int y1 = std::min(t.clip.y1, firstPixelAtOrAfter(*std::max_element(ys, ys + 4)));

    // The batched set-up's fixed-point conversion holds for sources up to 32767 pixels a side
    // (beyond, 16.16 positions no longer fit anyway).
    if (SimdSpans::vectorRowSetUp() && AxisAlignedRowSetUp::fits(inv))
        drawRows(q, t, AxisAlignedRowSetUp(inv, w, h, t.clip), y0, y1, inv);
    else if (SimdSpans::vectorRowSetUp() && q.width < 32768 && q.height < 32768)
        drawRows(q, t, BatchedRowSetUp(inv, w, h), y0, y1, inv);
    else drawRows(q, t, ScalarRowSetUp(inv, w, h), y0, y1, inv);
}

}  // namespace platform
