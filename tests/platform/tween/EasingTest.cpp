/*
 * Checks the easing functions of type Easing in three ways. First, each curve is compared against
 * hand-worked values at chosen inputs. Second, every curve is checked to map 0 to 0 and 1 to 1.
 * Third, the peak of Back.easeOut is checked to sit near 1.1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Easing.h"

using namespace platform;

namespace {

// One check: the curve, an input t, the output it must give, and a name printed with t on failure.
struct EaseSample {
    const char* name;
    Easing ease;
    double t;
    double expected;
};

// Reference values worked out by hand from the curves' closed forms.
const EaseSample kSamples[] = {
    {"Linear.easeNone", &Linear::easeNone, 0.3, 0.3},
    {"Quad.easeIn", &Quad::easeIn, 0.5, 0.25},
    {"Quad.easeOut", &Quad::easeOut, 0.5, 0.75},
    {"Quad.easeInOut", &Quad::easeInOut, 0.25, 0.125},
    {"Quad.easeInOut", &Quad::easeInOut, 0.75, 0.875},
    {"Cubic.easeIn", &Cubic::easeIn, 0.5, 0.125},
    {"Cubic.easeOut", &Cubic::easeOut, 0.5, 0.875},
    {"Cubic.easeInOut", &Cubic::easeInOut, 0.25, 0.0625},
    {"Sine.easeIn", &Sine::easeIn, 0.5, 1 - std::sqrt(0.5)},
    {"Sine.easeOut", &Sine::easeOut, 0.5, std::sqrt(0.5)},
    {"Sine.easeInOut", &Sine::easeInOut, 0.25, 0.5 * (1 - std::sqrt(0.5))},
    {"Expo.easeIn", &Expo::easeIn, 0.5, 1.0 / 32},
    {"Expo.easeOut", &Expo::easeOut, 0.5, 1 - 1.0 / 32},
    {"Expo.easeInOut", &Expo::easeInOut, 0.25, 1.0 / 64},
    // Back dips below 0 early on and overshoots 1 late, by design.
    {"Back.easeIn", &Back::easeIn, 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},
    {"Back.easeOut", &Back::easeOut, 0.5, 1 + 0.25 * (-2.70158 * 0.5 + 1.70158)},
};

}  // namespace

TEST(Easing, MatchesTheCurvesAtSamplePoints) {
    for (const auto& s : kSamples) {
        // The 1e-12 tolerance only absorbs rounding; for example, Quad.easeIn at 0.5 must give
        // 0.25.
        EXPECT_NEAR(s.ease(s.t), s.expected, 1e-12) << s.name << " at " << s.t;
    }
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Back::easeInOut has no entry in kSamples, so these endpoint checks are the only ones it gets
    // here.
    const Easing all[] = {&Linear::easeNone, &Quad::easeIn,    &Quad::easeOut,    &Quad::easeInOut,
                          &Cubic::easeIn,    &Cubic::easeOut,  &Cubic::easeInOut, &Sine::easeIn,
                          &Sine::easeOut,    &Sine::easeInOut, &Expo::easeIn,     &Expo::easeOut,
                          &Expo::easeInOut,  &Back::easeIn,    &Back::easeOut,    &Back::easeInOut};
    for (Easing e : all) {
        EXPECT_NEAR(e(0), 0, 1e-12);
        EXPECT_NEAR(e(1), 1, 1e-12);
    }
}

TEST(Easing, BackOvershootsByAboutTenPercent) {
    double peak = 0;
    // Takes 1001 evenly spaced inputs from 0 to 1; the peak must land within 0.005 of 1.1.
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Back::easeOut(i / 1000.0));
    EXPECT_NEAR(peak, 1.1, 0.005);
}
