#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/display/BlendMode.h"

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
    static std::uint32_t plus(std::uint32_t dst, std::uint32_t src, bool subtract, bool opaqueTarget) {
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
    static std::uint32_t blend(BlendMode mode, std::uint32_t dst, std::uint32_t src, bool opaqueTarget) {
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
