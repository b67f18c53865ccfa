#pragma once

#include <string>

#include "platform/runtime/Object.h"

namespace platform {

// Per-channel colour change: channel' = channel * multiplier + offset, clamped to 0..255 when
// a pixel is drawn. Offsets are in channel units (-255..255 in practice).
class ColorTransform : public Object {
public:
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    ColorTransform() = default;
    ColorTransform(double rm, double gm, double bm, double am, double ro = 0, double go = 0,
                   double bo = 0, double ao = 0)
        : redMultiplier(rm),
          greenMultiplier(gm),
          blueMultiplier(bm),
          alphaMultiplier(am),
          redOffset(ro),
          greenOffset(go),
          blueOffset(bo),
          alphaOffset(ao) {}

    // The RGB offsets as one 0xRRGGBB colour; setting it also zeroes the RGB multipliers.
    int get_color() const;
    void set_color(int rgb);

    // This transform applied after `second` has been applied: the combined transform of a
    // child (`second`) seen through its parent (this).
    void concat(const ColorTransform& second);
    bool isIdentity() const;
    bool hasOffsets() const {
        return redOffset != 0 || greenOffset != 0 || blueOffset != 0 || alphaOffset != 0;
    }
    ColorTransform clone() const { return *this; }
    // One ARGB pixel through this transform.
    unsigned transformPixel(unsigned argb) const;

    std::string toString() const override;
};

}  // namespace platform
