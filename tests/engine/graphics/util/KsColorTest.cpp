/*
 * Checks KsColor's channel arithmetic, conversions from and to the HSB, HSL and CMYK models,
 * string parsing and text forms, the property setters, the harmony builders, gradients and the
 * optional-colour comparisons. Expected colours are written as unsigned ARGB literals and passed
 * through `argb` to match the signed int the colour type is compared against. Most checks are
 * tables of labelled cases, and the label is printed on failure.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/util/ColorHarmony.h"
#include "engine/graphics/util/ColorTriad.h"
#include "engine/graphics/util/KsColor.h"
#include "support/Pixels.h"

using kestrel::KsColor;

namespace {

using testsupport::argb;

// Worked values in this table: multiply gives 0xFF*0x80/255=0x80 red and 0x80*0x80/255=0x40 green.
// Interpolate truncates 127.5 to 0x7F, while fromRGBFloat rounds 127.5 up to 0x80. fromCMYK with
// cyan 1 and key 0.5 gives red 0 and green and blue 255*0.5, rounded to 0x80. Add and subtract
// clamp each channel to 0 to 255 and give full alpha whatever the input alphas.
TEST(KsColorTest, ChannelArithmeticClampsAndIsOpaque) {
    struct Case {
        const char* what;
        int got;
        unsigned expected;
    };
    // A hue of -90 falls in no sector, so even the alpha of that result is zero.
    const Case cases[] = {
        {"fromRGB clamps", KsColor::fromRGB(300, -5, 128), 0xFFFF0080},
        {"add", KsColor::add(argb(0x00FF0000), argb(0x00010203)), 0xFFFF0203},
        {"subtract", KsColor::subtract(argb(0x80102030), argb(0x80304050)), 0xFF000000},
        {"inverted keeps alpha", KsColor(argb(0x80FF8000)).getInverted(), 0x80007FFF},
        {"multiply", KsColor::multiply(argb(0x80FF8000), argb(0xFF808080)), 0xFF804000},
        {"interpolate truncates", KsColor::interpolate(KsColor::BLACK, KsColor::WHITE, 0.5),
         0xFF7F7F7F},
        {"to24Bit", KsColor(argb(0x80123456)).to24Bit(), 0x00123456},
        {"fromRGBFloat rounds half up", KsColor::fromRGBFloat(0.5, 0, 1, 0.5), 0x808000FF},
        {"fromCMYK", KsColor::fromCMYK(1, 0, 0, 0.5), 0xFF008080},
        {"fromHSB red", KsColor::fromHSB(0, 1, 1), 0xFFFF0000},
        {"fromHSB 360 wraps to red", KsColor::fromHSB(360, 1, 1), 0xFFFF0000},
        {"fromHSB green", KsColor::fromHSB(120, 1, 1), 0xFF00FF00},
        {"fromHSB -90 has no sector", KsColor::fromHSB(-90, 1, 1), 0x00000000},
        {"fromHSL blue", KsColor::fromHSL(240, 1, 0.5), 0xFF0000FF},
        {"darkened fully is black", KsColor(argb(0x80FF8040)).getDarkened(1), 0x80000000},
        {"darkened below 0 acts as 0", KsColor(argb(0xFFFF0000)).getDarkened(-1), 0xFFFF0000},
        {"lightened fully is white", KsColor(argb(0xFFFF0000)).getLightened(1), 0xFFFFFFFF},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, argb(c.expected)) << c.what;
}

// The setter with an out-of-range hue leaves every channel as it was, alpha included. This matches
// fromHSB(-90) producing no colour.
TEST(KsColorTest, HsbToChangesNothingOutsideTheSectors) {
    KsColor color(argb(0xFF123456));
    color.setHSB(-90, 1, 1, 1);
    EXPECT_EQ(color, argb(0xFF123456));
}

TEST(KsColorTest, FromStringAcceptsHexAndNames) {
    struct Case {
        std::string text;
        bool present;
        unsigned value;
    };
    // Parsing trims spaces, takes 0x or 0X with an explicit alpha, and matches names in any case.
    // A '#' with six digits becomes opaque, while 0x00000000 keeps its zero alpha. The three-digit
    // shorthand, non-hex digits and names outside the table give no value.
    const Case cases[] = {{" #ff0000 ", true, 0xFFFF0000},
                          {"0X80ff0000", true, 0x80FF0000},
                          {"red", true, 0xFFFF0000},
                          {"Red", true, 0xFFFF0000},
                          {"RED", true, 0xFFFF0000},
                          {"#FFF", false, 0},
                          {"teal", false, 0},
                          {"0x00000000", true, 0},
                          {"#000000", true, 0xFF000000},
                          {"#GGGGGG", false, 0}};
    for (const auto& c : cases) {
        auto parsed = KsColor::fromString(c.text);
        ASSERT_EQ(parsed.has_value(), c.present) << c.text;
        if (c.present) {
            EXPECT_EQ(*parsed, argb(c.value)) << c.text;
        }
    }
}

TEST(KsColorTest, TextForms) {
    KsColor color(argb(0xFF0A0B0C));
    // With both flags false, the prefix and the alpha byte are left out.
    EXPECT_EQ(color.toHexString(false, false), "0A0B0C");
    EXPECT_EQ(color.toHexString(), "0xFF0A0B0C");
    EXPECT_EQ(color.toWebString(), "#0A0B0C");
    EXPECT_EQ(
        KsColor(KsColor::RED).getColorInfo(),
        "0xFFFF0000\nAlpha: 255 Red: 255 Green: 0 Blue: 0\nHue: 0 Saturation: 1 Brightness: 1 Lightness: 0.5");
}

TEST(KsColorTest, ColourModelsOfGreysAndBlack) {
    // Greys have no dominant channel, and their hue is reported as 0.
    for (int grey : {0, 0x80, 0xFF}) EXPECT_EQ(KsColor::fromRGB(grey, grey, grey).get_hue(), 0);
    KsColor black(KsColor::BLACK);
    // For black, saturation and the cyan, magenta and yellow values come out as NaN rather than 0.
    EXPECT_TRUE(std::isnan(black.get_saturation()));
    EXPECT_TRUE(std::isnan(black.get_cyan()));
    EXPECT_TRUE(std::isnan(black.get_magenta()));
    EXPECT_TRUE(std::isnan(black.get_yellow()));
    EXPECT_DOUBLE_EQ(KsColor(KsColor::BLUE).get_hue(), 240);
    // The hue is the angle of the colour's projection, not the hexagonal hue (38.8).
    EXPECT_NEAR(KsColor(KsColor::ORANGE).get_hue(), 39.637, 0.001);
}

TEST(KsColorTest, PropertyWritesKeepTheOtherChannels) {
    KsColor color(argb(0x11223344));
    // 300 is clamped to 0xFF, and alpha, green and blue stay as they were.
    color.set_red(300);
    EXPECT_EQ(color, argb(0x11FF3344));
    color.set_alphaFloat(1);
    EXPECT_EQ(color, argb(0xFFFF3344));
    KsColor red(KsColor::RED);
    // Turning pure red to hue 120 keeps full saturation and brightness, which gives lime.
    red.set_hue(120);
    EXPECT_EQ(red, KsColor::LIME);
    // Brightness 0.5 scales the green of 255 to 127.5, which is stored as 0x80.
    red.set_brightness(0.5);
    EXPECT_EQ(red, argb(0xFF008000));
}

TEST(KsColorTest, HarmoniesWrapAtTheirOwnLimits) {
    // Hue 175 wraps at 350: the complement is built with hue 5.
    KsColor teal = KsColor::fromHSB(175, 1, 1);
    EXPECT_EQ(teal.getComplementHarmony(), KsColor::fromHSB(5, 1, 1));
    // Red 255, green 48: hue 10.2, read as 10.
    KsColor warm = KsColor::fromRGB(255, 48, 0);
    auto analogous = warm.getAnalogousHarmony(30);
    EXPECT_EQ(analogous->original, warm);
    // Hue 10 minus 30 is -20, and wrapping at 350 gives 330. Colder is 10+30=40.
    EXPECT_EQ(analogous->warmer, KsColor::fromHSB(330, 1, 1));
    EXPECT_EQ(analogous->colder, KsColor::fromHSB(40, 1, 1));
    // The triad of red puts lime second. The third colour must be blue with at most a small green
    // component.
    auto triad = KsColor(KsColor::RED).getTriadicHarmony();
    EXPECT_EQ(triad->color2, KsColor::LIME);
    KsColor third = triad->color3;
    EXPECT_EQ(third.get_blue(), 255);
    EXPECT_EQ(third.get_red(), 0);
    EXPECT_LE(third.get_green(), 5);
}

TEST(KsColorTest, GradientsAndTheColourWheel) {
    // Zero steps give an empty list. One step gives only the start colour.
    EXPECT_TRUE(KsColor::gradient(KsColor::BLACK, KsColor::WHITE, 0).empty());
    auto steps = KsColor::gradient(KsColor::BLACK, KsColor::WHITE, 3);
    // The midpoint 127.5 is truncated to 0x7F, as in interpolate.
    EXPECT_EQ(steps, (std::vector<KsColor>{KsColor::BLACK, argb(0xFF7F7F7F), KsColor::WHITE}));
    EXPECT_EQ(KsColor::gradient(KsColor::BLACK, KsColor::WHITE, 1),
              std::vector<KsColor>{KsColor::BLACK});
    auto eased =
        KsColor::gradient(KsColor::BLACK, KsColor::WHITE, 3, [](double t) { return t * t; });
    EXPECT_EQ(eased[1], argb(0xFF3F3F3F));
    // There are 360 entries indexed by hue, each carrying the alpha given.
    auto wheel = KsColor::getHSBColorWheel(0x80);
    ASSERT_EQ(wheel.size(), 360u);
    EXPECT_EQ(wheel[0], argb(0x80FF0000));
    EXPECT_EQ(wheel[120], argb(0x8000FF00));
}

TEST(KsColorTest, OptionalColoursCompareByPresenceAndValue) {
    // Two absent colours are equal. An absent colour never equals a present one, even a present
    // colour of value 0.
    EXPECT_TRUE(KsColor::equal(std::nullopt, std::nullopt));
    EXPECT_FALSE(KsColor::equal(KsColor(0), std::nullopt));
    EXPECT_TRUE(KsColor::equal(KsColor(5), KsColor(5)));
    EXPECT_TRUE(KsColor::notEqual(KsColor(5), KsColor(6)));
}

}  // namespace
