#pragma once

#include <cstdint>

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
};

}  // namespace platform
