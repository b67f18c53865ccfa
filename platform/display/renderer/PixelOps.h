#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/display/list/BlendMode.h"

namespace platform {

// Per-pixel arithmetic on non-premultiplied ARGB values, shared by the bitmap operations and
// the renderer. All functions are branch-light and inline so that callers' loops stay tight.
class PixelOps {
public:
    static std::uint32_t alphaOf(std::uint32_t p) { return p >> 24; }

    static std::uint32_t pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
        return a << 24 | r << 16 | g << 8 | b;
    }

    // x * y / 255, rounded, for x, y in 0..255.
    static std::uint32_t mul255(std::uint32_t x, std::uint32_t y) {
        const std::uint32_t t = x * y + 128;
        return (t + (t >> 8)) >> 8;
    }

    // The blends with fast forms onto opaque targets; Generic stands for all the others.
    enum FastBlend { Normal = 0, Add = 1, Multiply = 2, Screen = 3, Generic = 4 };

    static FastBlend fastBlendOf(BlendMode mode) {
        switch (mode) {
            case BlendMode::NORMAL:
            case BlendMode::LAYER:
            case BlendMode::SHADER: return Normal;
            case BlendMode::ADD: return Add;
            case BlendMode::MULTIPLY: return Multiply;
            case BlendMode::SCREEN: return Screen;
            default: return Generic;
        }
    }

    // d*(256-w) + s*w over the packed red/blue and green lanes, w in 0..256; opaque result.
    static std::uint32_t lerpOpaque(std::uint32_t d, std::uint32_t s, std::uint32_t w) {
        const std::uint32_t iw = 256 - w;
        const std::uint32_t rb = (((s & 0xFF00FFu) * w + (d & 0xFF00FFu) * iw) >> 8) & 0xFF00FFu;
        const std::uint32_t g = (((s & 0x00FF00u) * w + (d & 0x00FF00u) * iw) >> 8) & 0x00FF00u;
        return 0xFF000000u | rb | g;
    }

    static std::uint32_t addOpaque(std::uint32_t d, std::uint32_t s, std::uint32_t w) {
        const auto ch = [&](int shift) {
            const std::uint32_t v = ((d >> shift) & 0xFF) + ((((s >> shift) & 0xFF) * w) >> 8);
            return (v > 255 ? 255u : v) << shift;
        };
        return 0xFF000000u | ch(16) | ch(8) | ch(0);
    }

    // The multiply or screen colour of s over d (alpha not included).
    template <int BLEND>
    static std::uint32_t blendChannels(std::uint32_t d, std::uint32_t s) {
        const auto ch = [&](int shift) {
            const std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
            const std::uint32_t m = mul255(sc, dc);
            return (BLEND == Multiply ? m : sc + dc - m) << shift;
        };
        return ch(16) | ch(8) | ch(0);
    }

    // One of the fast blends of `s` (with its alpha) onto an opaque target pixel, in the
    // 0..256 weight form: w = a + (a >> 7).
    template <int BLEND>
    static std::uint32_t blendOpaque(std::uint32_t d, std::uint32_t s) {
        const std::uint32_t a = s >> 24;
        const std::uint32_t w = a + (a >> 7);
        if constexpr (BLEND == Normal) return lerpOpaque(d, s, w);
        else if constexpr (BLEND == Add) return addOpaque(d, s, w);
        else return lerpOpaque(d, blendChannels<BLEND>(d, s), w);
    }

    // `src` laid over `dst` with an extra coverage/opacity 0..255 (source-over, not
    // premultiplied). Exact to rounding for transparent and opaque targets alike.
    static std::uint32_t over(std::uint32_t dst, std::uint32_t src, std::uint32_t cover = 255) {
        const std::uint32_t sa = mul255(src >> 24, cover);
        if (sa == 0) return dst;
        const std::uint32_t da = dst >> 24;
        if (sa == 255 || da == 0) return (src & 0x00FFFFFFu) | sa << 24;
        // Weights in 255ths: source sa*255, target da*(255-sa); their sum is the new alpha*255.
        const std::uint32_t ws = sa * 255;
        const std::uint32_t wd = da * (255 - sa);
        const std::uint32_t total = ws + wd;
        const auto mix = [&](int shift) {
            const std::uint32_t s = (src >> shift) & 0xFF;
            const std::uint32_t d = (dst >> shift) & 0xFF;
            return (s * ws + d * wd + total / 2) / total;
        };
        const std::uint32_t outA = (total + 127) / 255;
        return pack(outA, mix(16), mix(8), mix(0));
    }

    // The blended colour of one channel for the separable modes (s over d, both 0..255).
    static std::uint32_t blendChannel(BlendMode mode, std::uint32_t s, std::uint32_t d) {
        switch (mode) {
            case BlendMode::ADD: return std::min(255u, s + d);
            case BlendMode::SUBTRACT: return d > s ? d - s : 0;
            case BlendMode::MULTIPLY: return mul255(s, d);
            case BlendMode::SCREEN: return s + d - mul255(s, d);
            case BlendMode::LIGHTEN: return std::max(s, d);
            case BlendMode::DARKEN: return std::min(s, d);
            case BlendMode::DIFFERENCE: return s > d ? s - d : d - s;
            case BlendMode::INVERT: return 255 - d;
            case BlendMode::OVERLAY:
                return d < 128 ? mul255(2 * s, d) : 255 - mul255(2 * (255 - s), 255 - d);
            case BlendMode::HARDLIGHT:
                return s < 128 ? mul255(2 * s, d) : 255 - mul255(2 * (255 - s), 255 - d);
            default: return s;
        }
    }

    // Adds (or subtracts) the source weighted by its alpha to the target's colour, as
    // light adds up: with an opaque target, d + s*a per channel.
    static std::uint32_t plus(std::uint32_t dst, std::uint32_t src, bool subtract,
                              bool opaqueTarget) {
        const std::uint32_t sa = src >> 24, da = dst >> 24;
        const std::uint32_t outA = opaqueTarget ? 255 : std::min(255u, sa + da);
        if (outA == 0) return dst;
        const auto ch = [&](int shift) {
            const int d = static_cast<int>(((dst >> shift) & 0xFF) * da);
            const int s = static_cast<int>(((src >> shift) & 0xFF) * sa);
            const int sum = subtract ? d - s : d + s;  // premultiplied, in 255ths
            const int v = (std::max(sum, 0) + static_cast<int>(outA) / 2) / static_cast<int>(outA);
            return static_cast<std::uint32_t>(std::min(v, 255)) << shift;
        };
        return outA << 24 | ch(16) | ch(8) | ch(0);
    }

    // `src` (its alpha already includes coverage and tint) combined with `dst` by `mode`.
    // The blended colour is laid over the target with the source's alpha; ALPHA and ERASE
    // change only the target's alpha. Opaque targets stay opaque.
    static std::uint32_t blend(BlendMode mode, std::uint32_t dst, std::uint32_t src,
                               bool opaqueTarget) {
        const std::uint32_t sa = src >> 24;
        if (mode == BlendMode::ALPHA || mode == BlendMode::ERASE) {
            if (opaqueTarget) return dst;
            const std::uint32_t keep = mode == BlendMode::ALPHA ? sa : 255 - sa;
            return (dst & 0x00FFFFFFu) | mul255(dst >> 24, keep) << 24;
        }
        if (sa == 0) return dst;
        if (mode == BlendMode::ADD || mode == BlendMode::SUBTRACT)
            return plus(dst, src, mode == BlendMode::SUBTRACT, opaqueTarget);
        std::uint32_t colour = src;
        if (mode != BlendMode::NORMAL && mode != BlendMode::LAYER && mode != BlendMode::SHADER &&
            (dst >> 24) != 0) {
            colour = pack(sa, blendChannel(mode, (src >> 16) & 0xFF, (dst >> 16) & 0xFF),
                          blendChannel(mode, (src >> 8) & 0xFF, (dst >> 8) & 0xFF),
                          blendChannel(mode, src & 0xFF, dst & 0xFF));
        }
        const std::uint32_t out = over(dst, colour);
        return opaqueTarget ? out | 0xFF000000u : out;
    }
};

}  // namespace platform
