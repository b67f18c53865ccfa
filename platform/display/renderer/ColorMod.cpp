/*
 * Turns a ColorTransform, with extra per-channel multipliers folded in, into the renderer's
 * fixed-point ColorMod and picks the cheapest kind it can.
 */
#include "platform/display/renderer/ColorMod.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

int fixedMultiplier(double m) {
    if (!(m > 0)) return 0;  // negative and NaN multipliers black the channel out
    // The multiplier is capped at 255 before scaling: 1.0 becomes 256 and 0.5 becomes 128.
    return static_cast<int>(std::lround(std::min(m, 255.0) * 256));
}

int wholeOffset(double o) {
    // NaN fails o == o and gives 0.
    if (!(o == o)) return 0;
    return static_cast<int>(std::lround(std::clamp(o, -512.0, 512.0)));
}

}  // namespace

ColorMod ColorMod::from(const ColorTransform& ct, double red, double green, double blue,
                        double alpha) {
    ColorMod m;
    m.rm = fixedMultiplier(ct.redMultiplier * red);
    m.gm = fixedMultiplier(ct.greenMultiplier * green);
    m.bm = fixedMultiplier(ct.blueMultiplier * blue);
    m.am = fixedMultiplier(ct.alphaMultiplier * alpha);
    m.ro = wholeOffset(ct.redOffset);
    m.go = wholeOffset(ct.greenOffset);
    m.bo = wholeOffset(ct.blueOffset);
    m.ao = wholeOffset(ct.alphaOffset);
    // Any offset needs Full; a colour multiplier other than 1.0 needs Tint; otherwise only alpha
    // is scaled.
    if (m.ro || m.go || m.bo || m.ao) m.kind = Full;
    else if (m.rm != 256 || m.gm != 256 || m.bm != 256) m.kind = Tint;
    else m.kind = AlphaOnly;
    return m;
}

}  // namespace platform
