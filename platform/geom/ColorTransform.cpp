/*
 * Per-channel colour arithmetic on the eight public fields. transformPixel runs each ARGB channel
 * through value * multiplier + offset, floored and clamped to a byte. concat folds a child's
 * transform into this one, so a single transform can be applied. The color property reads only the
 * RGB offsets. Writing it replaces those offsets and zeroes the RGB multipliers, giving a flat
 * colour while alpha is left alone.
 */
#include "platform/geom/ColorTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/geom/GeomText.h"

namespace platform {

namespace {

// A byte from any number: the fields are written freely (by name too), so a multiplier or offset
// may be infinite or not a number; NaN, and infinity times 0, give 0.
unsigned toByte(double v) { return v > 0 ? static_cast<unsigned>(std::min(v, 255.0)) : 0; }

// Value 200 with multiplier 0.5 and offset 10 gives floor(110) = 110, while 200 * 1.5 + 10 = 310
// is clamped to 255.
unsigned channel(unsigned value, double mult, double offset) {
    return toByte(std::floor(value * mult + offset));
}

}  // namespace

// Offsets outside 0..255 are clamped, so red 300, green 128 and blue -5 give 0xFF8000.
int ColorTransform::get_color() const {
    return static_cast<int>(toByte(redOffset) << 16 | toByte(greenOffset) << 8 |
                            toByte(blueOffset));
}

void ColorTransform::set_color(int rgb) {
    // The alpha multiplier and alpha offset are left untouched.
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
}

void ColorTransform::concat(const ColorTransform& s) {
    // Offsets are updated before the multipliers change, since each scales the second transform's
    // offset by this transform's old multiplier: (v*m2 + o2)*m1 + o1 = v*m1*m2 + (o1 + m1*o2).
    redOffset += redMultiplier * s.redOffset;
    greenOffset += greenMultiplier * s.greenOffset;
    blueOffset += blueMultiplier * s.blueOffset;
    alphaOffset += alphaMultiplier * s.alphaOffset;
    redMultiplier *= s.redMultiplier;
    greenMultiplier *= s.greenMultiplier;
    blueMultiplier *= s.blueMultiplier;
    alphaMultiplier *= s.alphaMultiplier;
}

// The comparisons are exact, so a multiplier of 0.9999 is not the identity.
bool ColorTransform::isIdentity() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 &&
           alphaMultiplier == 1 && !hasOffsets();
}

unsigned ColorTransform::transformPixel(unsigned argb) const {
    return channel(argb >> 24, alphaMultiplier, alphaOffset) << 24 |
           channel((argb >> 16) & 0xFF, redMultiplier, redOffset) << 16 |
           channel((argb >> 8) & 0xFF, greenMultiplier, greenOffset) << 8 |
           channel(argb & 0xFF, blueMultiplier, blueOffset);
}

std::string ColorTransform::toString() const {
    return "(redMultiplier=" + GeomText::number(redMultiplier) +
           ", greenMultiplier=" + GeomText::number(greenMultiplier) +
           ", blueMultiplier=" + GeomText::number(blueMultiplier) +
           ", alphaMultiplier=" + GeomText::number(alphaMultiplier) +
           ", redOffset=" + GeomText::number(redOffset) +
           ", greenOffset=" + GeomText::number(greenOffset) +
           ", blueOffset=" + GeomText::number(blueOffset) +
           ", alphaOffset=" + GeomText::number(alphaOffset) + ")";
}

}  // namespace platform
