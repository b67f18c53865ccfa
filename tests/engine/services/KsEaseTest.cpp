/*
 * Checks each KsEase function against a table of hand-computed values, checks that every
 * non-elastic function maps 0 to 0 and 1 to 1, and checks that the shared elastic amplitude is
 * read by elasticIn and elasticOut but not by elasticInOut.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/services/KsEase.h"

namespace {

using kestrel::KsEase;

// name and t label a failing row in the message; ease is called with t and compared with expected.
struct EaseCase {
    const char* name;
    double (*ease)(double);
    double t;
    double expected;
};

// Used in the sine and elastic expected values, for example sineIn(0.5) = 1 - cos(PI / 4).
constexpr double PI = std::numbers::pi;

// Hand-computed values at the ends, at the halfway split and at one interior point each.
const EaseCase kCases[] = {
    {"quadIn", KsEase::quadIn, 0.3, 0.09},
    {"quadOut", KsEase::quadOut, 0.3, 0.51},
    {"quadInOut", KsEase::quadInOut, 0.5, 0.5},
    {"quadInOut", KsEase::quadInOut, 0.75, 0.875},
    {"cubeIn", KsEase::cubeIn, 0.5, 0.125},
    {"cubeOut", KsEase::cubeOut, 0.5, 0.875},
    {"cubeInOut", KsEase::cubeInOut, 0.25, 0.0625},
    {"cubeInOut", KsEase::cubeInOut, 0.75, 0.9375},
    {"quartIn", KsEase::quartIn, 0.5, 0.0625},
    {"quartOut", KsEase::quartOut, 0.5, 0.9375},
    {"quartInOut", KsEase::quartInOut, 0.25, 0.03125},
    {"quartInOut", KsEase::quartInOut, 0.75, 0.96875},
    {"quintIn", KsEase::quintIn, 0.5, 0.03125},
    {"quintOut", KsEase::quintOut, 0.5, 0.96875},
    {"quintInOut", KsEase::quintInOut, 0.25, 0.015625},
    {"quintInOut", KsEase::quintInOut, 0.75, 0.984375},
    {"sineIn", KsEase::sineIn, 0.5, 1 - std::cos(PI / 4)},
    {"sineOut", KsEase::sineOut, 1.0 / 3, 0.5},
    {"sineInOut", KsEase::sineInOut, 0.25, 0.5 - 0.5 * std::cos(PI / 4)},
    {"bounceIn", KsEase::bounceIn, 0.8, 1 - 0.3025},
    {"bounceOut", KsEase::bounceOut, 0.2, 0.3025},
    {"bounceOut", KsEase::bounceOut, 0.5, 7.5625 * (0.5 - 1.5 / 2.75) * (0.5 - 1.5 / 2.75) + 0.75},
    {"bounceOut", KsEase::bounceOut, 0.8,
     7.5625 * (0.8 - 2.25 / 2.75) * (0.8 - 2.25 / 2.75) + 0.9375},
    {"bounceOut", KsEase::bounceOut, 1, 1},
    {"bounceInOut", KsEase::bounceInOut, 0.4, 0.5 * (1 - 0.3025)},
    {"bounceInOut", KsEase::bounceInOut, 0.6, 0.5 * 0.3025 + 0.5},
    {"circIn", KsEase::circIn, 0.6, 0.2},
    {"circOut", KsEase::circOut, 0.4, 0.8},
    {"circInOut", KsEase::circInOut, 0.3, 0.1},
    {"circInOut", KsEase::circInOut, 0.7, 0.9},
    {"expoIn", KsEase::expoIn, 0, 1.0 / 1024},
    {"expoOut", KsEase::expoOut, 1, 1 - 1.0 / 1024},
    {"expoInOut", KsEase::expoInOut, 0, 0.5 / 1024},
    {"expoInOut", KsEase::expoInOut, 0.5, 0.5},
    {"backIn", KsEase::backIn, 0.5, 0.25 * (1.35079 - 1.70158)},
    {"backOut", KsEase::backOut, 0.5, 1 - 0.25 * (1.35079 - 1.70158)},
    {"backInOut", KsEase::backInOut, 0.25, 0.5 * 0.25 * (1.35079 - 1.70158)},
    {"backInOut", KsEase::backInOut, 0.75, 0.5 * (1 - 0.25 * (1.35079 - 1.70158)) + 0.5},
    {"elasticIn", KsEase::elasticIn, 1, 1},
    {"elasticOut", KsEase::elasticOut, 0, 0},
    {"elasticOut", KsEase::elasticOut, 1, 1.0009765625},
    {"elasticInOut", KsEase::elasticInOut, 0.25, -0.5 * std::pow(2, -2.5) * std::sin(-1.75 * PI)},
    {"elasticInOut", KsEase::elasticInOut, 1, 1},
};

// Every row must match within 1e-9, which absorbs rounding in values computed with cos, sin and
// pow.
TEST(KsEaseTest, EachFunctionAtItsSamplePoints) {
    for (const EaseCase& c : kCases) {
        EXPECT_NEAR(c.ease(c.t), c.expected, 1e-9) << c.name << "(" << c.t << ")";
    }
}

// The expo and elastic functions are left out because the table shows they miss the end points:
// expoIn(0) is 1/1024 and elasticOut(1) is 1.0009765625.
TEST(KsEaseTest, EveryNonElasticFunctionRunsFromZeroToOne) {
    double (*const functions[])(double) = {
        KsEase::quadIn,     KsEase::quadOut,     KsEase::quadInOut, KsEase::cubeIn,
        KsEase::cubeOut,    KsEase::cubeInOut,   KsEase::quartIn,   KsEase::quartOut,
        KsEase::quartInOut, KsEase::quintIn,     KsEase::quintOut,  KsEase::quintInOut,
        KsEase::sineIn,     KsEase::sineOut,     KsEase::sineInOut, KsEase::bounceIn,
        KsEase::bounceOut,  KsEase::bounceInOut, KsEase::circIn,    KsEase::circOut,
        KsEase::circInOut,  KsEase::backIn,      KsEase::backOut,   KsEase::backInOut};
    for (std::size_t i = 0; i < std::size(functions); ++i) {
        EXPECT_NEAR(functions[i](0), 0, 1e-12) << "function #" << i;
        EXPECT_NEAR(functions[i](1), 1, 1e-12) << "function #" << i;
    }
}

// ELASTIC_AMPLITUDE is a shared static, so each value is sampled before and after changing it to
// 2.
TEST(KsEaseTest, TheElasticAmplitudeIsReadAtEachCallExceptByInOut) {
    const double in = KsEase::elasticIn(0.7);
    const double out = KsEase::elasticOut(0.3);
    const double inOut = KsEase::elasticInOut(0.3);
    KsEase::ELASTIC_AMPLITUDE = 2;
    const double in2 = KsEase::elasticIn(0.7);
    const double out2 = KsEase::elasticOut(0.3);
    const double inOut2 = KsEase::elasticInOut(0.3);
    // The amplitude is reset to 1 before the expectations run, so later tests see the value they
    // expect.
    KsEase::ELASTIC_AMPLITUDE = 1;
    EXPECT_NE(in, in2);
    EXPECT_NE(out, out2);
    EXPECT_EQ(inOut, inOut2);
}

}  // namespace
