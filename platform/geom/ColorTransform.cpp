#include "platform/geom/ColorTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/geom/GeomText.h"

namespace platform {

namespace {

unsigned channel(unsigned value, double mult, double offset) {
    const double v = std::floor(value * mult + offset);
    return static_cast<unsigned>(std::clamp(v, 0.0, 255.0));
}

}  // namespace

int ColorTransform::get_color() const {
    const auto clampByte = [](double v) { return static_cast<int>(std::clamp(v, 0.0, 255.0)); };
    return clampByte(redOffset) << 16 | clampByte(greenOffset) << 8 | clampByte(blueOffset);
}

void ColorTransform::set_color(int rgb) {
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
}

void ColorTransform::concat(const ColorTransform& s) {
    redOffset += redMultiplier * s.redOffset;
    greenOffset += greenMultiplier * s.greenOffset;
    blueOffset += blueMultiplier * s.blueOffset;
    alphaOffset += alphaMultiplier * s.alphaOffset;
    redMultiplier *= s.redMultiplier;
    greenMultiplier *= s.greenMultiplier;
    blueMultiplier *= s.blueMultiplier;
    alphaMultiplier *= s.alphaMultiplier;
}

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
