#include <cmath>

#include <gtest/gtest.h>

#include "platform/geom/ColorTransform.h"

using platform::ColorTransform;

TEST(ColorTransformTest, TransformsAndClampsChannels) {
    const ColorTransform ct(0.5, 2, 1, 0.5, 10, 0, -300, 0);
    // a: 200*0.5 = 100; r: 100*0.5+10 = 60; g: 200*2 -> 255; b: 50-300 -> 0
    EXPECT_EQ(ct.transformPixel(0xC864C832u), 0x643CFF00u);
}

// The fields are written freely (a console line can set them by name): values that are infinite
// or not a number still give bytes, NaN and infinity times 0 giving 0.
TEST(ColorTransformTest, NonFiniteValuesGiveBytes) {
    const double inf = HUGE_VAL;
    const double nan = std::nan("");
    const ColorTransform ct(inf, nan, 1, inf, 0, 0, -inf, 0);
    // a: 0 * inf; r: 255 * inf; g: 16 * NaN; b: 255 - inf
    EXPECT_EQ(ct.transformPixel(0x00FF10FFu), 0x00FF0000u);

    ColorTransform offsets;
    offsets.redOffset = nan;
    offsets.greenOffset = inf;
    offsets.blueOffset = -inf;
    EXPECT_EQ(offsets.get_color(), 0x00FF00);
}

TEST(ColorTransformTest, ConcatAppliesTheChildFirst) {
    ColorTransform parent(0.5, 1, 1, 0.5, 20, 0, 0, 0);
    const ColorTransform child(2, 1, 1, 0.5, 10, 0, 0, 0);
    parent.concat(child);
    EXPECT_DOUBLE_EQ(parent.redMultiplier, 1);
    EXPECT_DOUBLE_EQ(parent.redOffset, 25);  // (v*2 + 10)*0.5 + 20
    EXPECT_DOUBLE_EQ(parent.alphaMultiplier, 0.25);
}

TEST(ColorTransformTest, ColorPropertySetsOffsetsAndClearsMultipliers) {
    ColorTransform ct;
    ct.set_color(0x336699);
    EXPECT_EQ(ct.get_color(), 0x336699);
    EXPECT_EQ(ct.transformPixel(0xFFFFFFFFu), 0xFF336699u);
    EXPECT_FALSE(ct.isIdentity());
}
