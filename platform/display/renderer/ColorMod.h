#pragma once

#include <cstdint>

#include "platform/geom/ColorTransform.h"

namespace platform {

// A colour transform in the renderer's fixed-point form: multipliers in 1/256 units (256 is
// 1.0), offsets in whole channel steps. `kind` tells the inner loops how much work to do.
struct ColorMod {
    enum Kind { AlphaOnly = 0, Tint = 1, Full = 2 };
    int rm = 256, gm = 256, bm = 256, am = 256;
    int ro = 0, go = 0, bo = 0, ao = 0;
    Kind kind = AlphaOnly;

    // `ct` with extra red, green, blue and alpha multipliers folded in.
    static ColorMod from(const ColorTransform& ct, double red = 1, double green = 1,
                         double blue = 1, double alpha = 1);
    // Fully transparent: nothing drawn with it can show (ignoring offsets).
    bool invisible() const { return am == 0 && ao <= 0; }

    // One ARGB pixel through the whole transform (the general, slower form).
    std::uint32_t apply(std::uint32_t p) const {
        const auto ch = [](std::uint32_t v, int mult, int offset) {
            const int r =
                static_cast<int>((v * static_cast<std::uint32_t>(mult) + 128) >> 8) + offset;
            return static_cast<std::uint32_t>(r < 0 ? 0 : (r > 255 ? 255 : r));
        };
        return ch(p >> 24, am, ao) << 24 | ch((p >> 16) & 0xFF, rm, ro) << 16 |
               ch((p >> 8) & 0xFF, gm, go) << 8 | ch(p & 0xFF, bm, bo);
    }
};

}  // namespace platform
