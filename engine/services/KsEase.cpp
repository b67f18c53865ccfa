/*
 * Defines the easing formulas and their tunable constants, and registers all of them by name. Each
 * In curve starts slowly, each Out curve is its mirror, and each InOut joins a half-size In for
 * the first half of t to a half-size Out for the second. The two halves meet at 0.5 when t is 0.5.
 * Most curves give exactly 0 at t = 0 and 1 at t = 1. The expo and elastic curves miss those ends
 * by a term scaled by 2^-10.
 */
#include "engine/services/KsEase.h"

#include <cmath>
#include <numbers>

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

namespace {

// The bounce curve's parabola factor.
constexpr double BOUNCE_K = 7.5625;
// The back functions' overshoot s and 1 + s.
constexpr double BACK_S = 1.70158;
// Kept equal to BACK_S + 1 by hand. backIn(1) is BACK_S1 - BACK_S, so changing one of the two
// alone moves that end away from 1.
constexpr double BACK_S1 = 2.70158;

double pow4(double v) { return v * v * v * v; }
double pow5(double v) { return v * v * v * v * v; }

}  // namespace

// A quarter turn, so the sine curves sweep 0 to π/2 as t goes from 0 to 1.
double KsEase::PI2 = std::numbers::pi / 2;
double KsEase::EL = 2 * std::numbers::pi / 0.45;
// The bounce breakpoints, in units of 1/2.75. B1, B2 and B4 split x into four arcs, and B3, B5 and
// B6 are the midpoints where the three later arcs bottom out.
double KsEase::B1 = 1 / 2.75;
double KsEase::B2 = 2 / 2.75;
double KsEase::B3 = 1.5 / 2.75;
double KsEase::B4 = 2.5 / 2.75;
double KsEase::B5 = 2.25 / 2.75;
double KsEase::B6 = 2.625 / 2.75;
// Read by elasticIn and elasticOut on every call; elasticInOut uses neither constant's amplitude.
// Since asin(1/amplitude) must stay defined, the amplitude has to be at least 1.
double KsEase::ELASTIC_AMPLITUDE = 1;
double KsEase::ELASTIC_PERIOD = 0.4;

double KsEase::quadIn(double t) { return t * t; }
double KsEase::quadOut(double t) { return -t * (t - 2); }
double KsEase::quadInOut(double t) {
    const double u = t - 1;
    // Example: t = 0.75 gives u = -0.25 and 1 - 2 × 0.0625 = 0.875.
    return t <= 0.5 ? 2 * t * t : 1 - 2 * u * u;
}

double KsEase::cubeIn(double t) { return t * t * t; }
double KsEase::cubeOut(double t) {
    const double u = t - 1;
    return u * u * u + 1;
}
double KsEase::cubeInOut(double t) {
    const double u = t - 1;
    return t <= 0.5 ? 4 * t * t * t : 4 * u * u * u + 1;
}

double KsEase::quartIn(double t) { return pow4(t); }
double KsEase::quartOut(double t) { return 1 - pow4(t - 1); }
double KsEase::quartInOut(double t) {
    // Both branches give 0.5 at t = 0.5: 8 × 0.0625, and 0.5 × (1 - 1) + 0.5.
    return t <= 0.5 ? 8 * pow4(t) : 0.5 * (1 - pow4(2 * t - 2)) + 0.5;
}

double KsEase::quintIn(double t) { return pow5(t); }
double KsEase::quintOut(double t) { return pow5(t - 1) + 1; }
double KsEase::quintInOut(double t) {
    const double a = 2 * t;
    // Example: t = 0.75 gives a = 1.5, pow5(-0.5) = -0.03125, so the result is 0.5 × 1.96875 =
    // 0.984375.
    return a < 1 ? 0.5 * pow5(a) : 0.5 * (pow5(a - 2) + 2);
}

double KsEase::sineIn(double t) { return 1 - std::cos(PI2 * t); }
double KsEase::sineOut(double t) { return std::sin(PI2 * t); }
double KsEase::sineInOut(double t) { return -0.5 * std::cos(std::numbers::pi * t) + 0.5; }

double KsEase::bounce(double x) {
    // Example: x = 0.5 falls in the second arc, where 7.5625 × (0.125/2.75)² = 0.015625 and adding
    // 0.75 gives 0.765625. At x = 1 the last arc gives 0.015625 + 0.984375 = 1.
    if (x < B1) return BOUNCE_K * x * x;
    if (x < B2) return BOUNCE_K * (x - B3) * (x - B3) + 0.75;
    if (x < B4) return BOUNCE_K * (x - B5) * (x - B5) + 0.9375;
    return BOUNCE_K * (x - B6) * (x - B6) + 0.984375;
}
double KsEase::bounceIn(double t) { return 1 - bounce(1 - t); }
double KsEase::bounceOut(double t) { return bounce(t); }
double KsEase::bounceInOut(double t) {
    // Each half runs the whole bounce curve in half the time and at half the height.
    return t < 0.5 ? 0.5 * (1 - bounce(1 - 2 * t)) : 0.5 * bounce(2 * t - 1) + 0.5;
}

// For |t| > 1 the square root's argument is negative and the result is NaN.
double KsEase::circIn(double t) { return -(std::sqrt(1 - t * t) - 1); }
double KsEase::circOut(double t) {
    const double u = t - 1;
    return std::sqrt(1 - u * u);
}
double KsEase::circInOut(double t) {
    const double w = 2 * t - 2;
    return t <= 0.5 ? -0.5 * (std::sqrt(1 - 4 * t * t) - 1) : 0.5 * (std::sqrt(1 - w * w) + 1);
}

// expoIn(0) is 2^-10, about 0.000977, not 0.
double KsEase::expoIn(double t) { return std::pow(2, 10 * (t - 1)); }
double KsEase::expoOut(double t) { return 1 - std::pow(2, -10 * t); }
double KsEase::expoInOut(double t) {
    const double v = 2 * t - 1;
    return t < 0.5 ? 0.5 * std::pow(2, 10 * v) : 0.5 * (2 - std::pow(2, -10 * v));
}

double KsEase::backIn(double t) { return t * t * (BACK_S1 * t - BACK_S); }
double KsEase::backOut(double t) {
    const double u = t - 1;
    return 1 - u * u * (-BACK_S1 * u - BACK_S);
}
double KsEase::backInOut(double t) {
    const double c = 2 * t;
    if (c < 1) return 0.5 * c * c * (BACK_S1 * c - BACK_S);
    const double d = c - 2;
    return 0.5 * (1 - d * d * (-BACK_S1 * d - BACK_S)) + 0.5;
}

double KsEase::elasticIn(double t) {
    const double u = t - 1;
    // With amplitude 1, asin(1) = π/2, so s = 0.4 / 4 = 0.1. At t = 1 this gives u = 0 and
    // sin(-π/2) = -1, so the result is 1.
    const double s = ELASTIC_PERIOD / (2 * std::numbers::pi) * std::asin(1 / ELASTIC_AMPLITUDE);
    return -(ELASTIC_AMPLITUDE * std::pow(2, 10 * u) *
             std::sin((u - s) * (2 * std::numbers::pi) / ELASTIC_PERIOD));
}
double KsEase::elasticOut(double t) {
    const double s = ELASTIC_PERIOD / (2 * std::numbers::pi) * std::asin(1 / ELASTIC_AMPLITUDE);
    return ELASTIC_AMPLITUDE * std::pow(2, -10 * t) *
               std::sin((t - s) * (2 * std::numbers::pi) / ELASTIC_PERIOD) +
           1;
}
double KsEase::elasticInOut(double t) {
    const double v = t - 0.5;
    // Uses period/4, the phase for amplitude 1, and has no amplitude factor. At t = 0.5, g = -π/2,
    // so both branches give 0.5.
    const double g = (v - ELASTIC_PERIOD / 4) * (2 * std::numbers::pi) / ELASTIC_PERIOD;
    return t < 0.5 ? -0.5 * std::pow(2, 10 * v) * std::sin(g)
                   : 0.5 * std::pow(2, -10 * v) * std::sin(g) + 1;
}

void KsEase::registerClass() {
    using E = KsEase;
    platform::ClassInfo::define<E>("kestrel.tweens.KsEase")
        .staticField("PI2", &E::PI2)
        .staticField("EL", &E::EL)
        .staticField("B1", &E::B1)
        .staticField("B2", &E::B2)
        .staticField("B3", &E::B3)
        .staticField("B4", &E::B4)
        .staticField("B5", &E::B5)
        .staticField("B6", &E::B6)
        .staticField("ELASTIC_AMPLITUDE", &E::ELASTIC_AMPLITUDE)
        .staticField("ELASTIC_PERIOD", &E::ELASTIC_PERIOD)
        .staticMethod("quadIn", &E::quadIn)
        .staticMethod("quadOut", &E::quadOut)
        .staticMethod("quadInOut", &E::quadInOut)
        .staticMethod("cubeIn", &E::cubeIn)
        .staticMethod("cubeOut", &E::cubeOut)
        .staticMethod("cubeInOut", &E::cubeInOut)
        .staticMethod("quartIn", &E::quartIn)
        .staticMethod("quartOut", &E::quartOut)
        .staticMethod("quartInOut", &E::quartInOut)
        .staticMethod("quintIn", &E::quintIn)
        .staticMethod("quintOut", &E::quintOut)
        .staticMethod("quintInOut", &E::quintInOut)
        .staticMethod("sineIn", &E::sineIn)
        .staticMethod("sineOut", &E::sineOut)
        .staticMethod("sineInOut", &E::sineInOut)
        .staticMethod("bounceIn", &E::bounceIn)
        .staticMethod("bounceOut", &E::bounceOut)
        .staticMethod("bounceInOut", &E::bounceInOut)
        .staticMethod("circIn", &E::circIn)
        .staticMethod("circOut", &E::circOut)
        .staticMethod("circInOut", &E::circInOut)
        .staticMethod("expoIn", &E::expoIn)
        .staticMethod("expoOut", &E::expoOut)
        .staticMethod("expoInOut", &E::expoInOut)
        .staticMethod("backIn", &E::backIn)
        .staticMethod("backOut", &E::backOut)
        .staticMethod("backInOut", &E::backInOut)
        .staticMethod("elasticIn", &E::elasticIn)
        .staticMethod("elasticOut", &E::elasticOut)
        .staticMethod("elasticInOut", &E::elasticInOut);
}

}  // namespace kestrel
