#include "platform/display/QuadRasterizer.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "platform/display/PixelOps.h"
#include "platform/display/SimdSpans.h"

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
void span(std::uint32_t* d, int n, std::int32_t u, std::int32_t v, std::int32_t du,
          std::int32_t dv, const Source& src, const ColorMod& m, BlendMode mode) {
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

using SpanFn = void (*)(std::uint32_t*, int, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t, const Source&, const ColorMod&, BlendMode);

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
    return static_cast<std::int32_t>(static_cast<std::int64_t>(v * 65536 + 2147483648.5) - 2147483648LL);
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
    const int i = static_cast<int>(v);          // truncates toward zero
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
    bool cross(double cy, const PixelRect& clip, RowSpan& row) const {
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

// The same set-up with both axes in the two lanes of one SSE2 register (lane 0: u, lane 1: v),
// operation for operation as the scalar one, so that it gives the very same rows. (The file is
// built without floating-point contraction, so neither form fuses a multiply and an add.)
class VectorRowSetUp {
public:
    VectorRowSetUp(const Matrix& inv, double w, double h)
        : step_(_mm_setr_pd(inv.a, inv.b)),
          down_(_mm_setr_pd(inv.c, inv.d)),
          offset_(_mm_setr_pd(inv.tx, inv.ty)),
          inverse_(_mm_setr_pd(reciprocal(inv.a), reciprocal(inv.b))),
          limit_(_mm_setr_pd(w, h)),
          descending_(_mm_cmplt_pd(step_, _mm_setzero_pd())),
          flat_(_mm_cmpeq_pd(inverse_, _mm_setzero_pd())) {}

    bool cross(double cy, const PixelRect& clip, RowSpan& row) const {
        const __m128d base = _mm_add_pd(_mm_mul_pd(down_, _mm_set1_pd(cy)), offset_);
        const __m128d negated = _mm_xor_pd(base, _mm_set1_pd(-0.0));
        const __m128d t0 = _mm_mul_pd(negated, inverse_);
        const __m128d t1 = _mm_mul_pd(_mm_sub_pd(limit_, base), inverse_);
        __m128d enter = select(descending_, t1, t0), leave = select(descending_, t0, t1);
        // An axis the row runs along without moving either leaves the row whole (its base
        // inside the source) or empties it.
        const __m128d outside = _mm_or_pd(_mm_cmplt_pd(base, _mm_setzero_pd()), _mm_cmpge_pd(base, limit_));
        const __m128d infinity = _mm_set1_pd(HUGE_VAL), minusInfinity = _mm_set1_pd(-HUGE_VAL);
        enter = select(flat_, minusInfinity, enter);
        leave = select(flat_, select(outside, minusInfinity, infinity), leave);
        // lo = max(max(-1e9, enter.u), enter.v) and hi likewise with min, ties resolved as the
        // scalar std::max and std::min resolve them.
        const __m128d loU = _mm_max_sd(enter, _mm_set_sd(-1e9));
        const __m128d hiU = _mm_min_sd(leave, _mm_set_sd(1e9));
        const double lo = _mm_cvtsd_f64(_mm_max_sd(_mm_unpackhi_pd(enter, enter), loU));
        const double hi = _mm_cvtsd_f64(_mm_min_sd(_mm_unpackhi_pd(leave, leave), hiU));
        if (!(hi > lo)) return false;
        row.x0 = std::max(clip.x0, firstPixelAtOrAfter(lo));
        row.count = std::min(clip.x1, firstPixelAtOrAfter(hi)) - row.x0;
        if (row.count <= 0) return false;
        const __m128d at = _mm_add_pd(_mm_mul_pd(step_, _mm_set1_pd(row.x0 + 0.5)), base);
        row.u = toFixed(_mm_cvtsd_f64(at));
        row.v = toFixed(_mm_cvtsd_f64(_mm_unpackhi_pd(at, at)));
        return true;
    }

private:
    static __m128d select(__m128d mask, __m128d yes, __m128d no) {
        return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
    }

    __m128d step_, down_, offset_, inverse_, limit_, descending_, flat_;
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

    bool cross(double cy, const PixelRect&, RowSpan& row) const {
        const double baseV = d_ * cy + ty_;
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
    const bool vector = vectorFits(q, blend, t.opaque);
    const SpanFn fn = q.smooth ? pickColor<true>(q.color.kind, blend, t.opaque)
                               : pickColor<false>(q.color.kind, blend, t.opaque);
    const std::int32_t du = toFixed(inv.a), dv = toFixed(inv.b);
    const std::int64_t maxU = static_cast<std::int64_t>(q.width) << 16;
    const std::int64_t maxV = static_cast<std::int64_t>(q.height) << 16;
    const auto inside = [&](std::int64_t u, std::int64_t v) {
        return u >= 0 && u < maxU && v >= 0 && v < maxV;
    };

    RowSpan r;
    for (int y = y0; y < y1; ++y) {
        if (!setUp.cross(y + 0.5, t.clip, r)) continue;
        std::int32_t u = r.u, v = r.v;
        int x0 = r.x0, n = r.count;
        // Rounding may put an end sample a hair outside the source: such pixels are dropped,
        // which keeps every read inside without a test per pixel.
        while (n > 0 && !inside(u, v)) u += du, v += dv, ++x0, --n;
        while (n > 0 && !inside(u + std::int64_t(n - 1) * du, v + std::int64_t(n - 1) * dv)) --n;
        if (n == 0) continue;
        std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride + x0;
        if (vector) {
            const SimdSpans::Span span{row, n, u, v, du, dv, q.pixels, q.stride,
                                       q.color.am, q.color.rm, q.color.gm, q.color.bm};
            SimdSpans::draw(span, static_cast<SimdSpans::Blend>(blend));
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

    if (SimdSpans::vectorRowSetUp() && AxisAlignedRowSetUp::fits(inv))
        drawRows(q, t, AxisAlignedRowSetUp(inv, w, h, t.clip), y0, y1, inv);
    else if (SimdSpans::vectorRowSetUp())
        drawRows(q, t, VectorRowSetUp(inv, w, h), y0, y1, inv);
    else
        drawRows(q, t, ScalarRowSetUp(inv, w, h), y0, y1, inv);
}

}  // namespace platform
