#include "platform/display/QuadRasterizer.h"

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

    const Source src{q.pixels, q.stride, q.width - 1, q.height - 1};
    const int blend = PixelOps::fastBlendOf(q.blend);
    const bool vector = vectorFits(q, blend, t.opaque);
    const SpanFn fn = q.smooth ? pickColor<true>(q.color.kind, blend, t.opaque)
                               : pickColor<false>(q.color.kind, blend, t.opaque);
    const std::int32_t du = toFixed(inv.a), dv = toFixed(inv.b);
    const double ra = reciprocal(inv.a), rb = reciprocal(inv.b);
    const std::int64_t maxU = static_cast<std::int64_t>(q.width) << 16;
    const std::int64_t maxV = static_cast<std::int64_t>(q.height) << 16;
    const auto inside = [&](std::int64_t u, std::int64_t v) {
        return u >= 0 && u < maxU && v >= 0 && v < maxV;
    };

    for (int y = y0; y < y1; ++y) {
        const double cy = y + 0.5;
        const double baseU = inv.c * cy + inv.tx, baseV = inv.d * cy + inv.ty;
        double lo = -1e9, hi = 1e9;
        limitInterval(inv.a, ra, baseU, w, lo, hi);
        limitInterval(inv.b, rb, baseV, h, lo, hi);
        if (!(hi > lo)) continue;
        int x0 = std::max(t.clip.x0, firstPixelAtOrAfter(lo));
        const int x1 = std::min(t.clip.x1, firstPixelAtOrAfter(hi));
        if (x0 >= x1) continue;
        const double cx = x0 + 0.5;
        std::int32_t u = toFixed(inv.a * cx + baseU), v = toFixed(inv.b * cx + baseV);
        // Rounding may put an end sample a hair outside the source: such pixels are dropped,
        // which keeps every read inside without a test per pixel.
        int n = x1 - x0;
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

}  // namespace platform
