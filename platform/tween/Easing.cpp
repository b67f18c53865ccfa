/*
 * Implements each easing curve as a plain function of t, so it can be stored as an Easing pointer.
 * In-out variants join two one-sided halves at t = 0.5, and Expo's power curves are pinned at both
 * ends.
 */
#include "platform/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace platform {

namespace {
// A quarter turn, so Sine::easeIn and easeOut cover a quarter of the wave as t runs from 0 to 1.
constexpr double HALF_PI = std::numbers::pi / 2;
}

double Linear::easeNone(double t) { return t; }

double Quad::easeIn(double t) { return t * t; }
double Quad::easeOut(double t) { return t * (2 - t); }
double Quad::easeInOut(double t) {
    // The halves meet at t = 0.5: 2·0.25 = 0.5 here and 1 − 2·0.25 = 0.5 below, so the curve is
    // continuous.
    if (t < 0.5) return 2 * t * t;
    const double u = 1 - t;
    return 1 - 2 * u * u;
}

double Cubic::easeIn(double t) { return t * t * t; }
double Cubic::easeOut(double t) {
    // Mirrors easeIn about the end: (t − 1)³ + 1 gives 0 at t = 0 and 1 at t = 1.
    const double u = t - 1;
    return u * u * u + 1;
}
double Cubic::easeInOut(double t) {
    if (t < 0.5) return 4 * t * t * t;
    // At t = 0.5, u = −1 and 0.5·(−1) + 1 = 0.5, matching 4·0.125 from the first branch.
    const double u = 2 * t - 2;
    return 0.5 * u * u * u + 1;
}

double Sine::easeIn(double t) { return 1 - std::cos(t * HALF_PI); }
double Sine::easeOut(double t) { return std::sin(t * HALF_PI); }
// Half a cosine period over 0..1, so t = 0.5 gives exactly 0.5.
double Sine::easeInOut(double t) { return 0.5 * (1 - std::cos(std::numbers::pi * t)); }

// The exponential curves are pinned at their ends, where 2^(-10) would otherwise leave a gap.
double Expo::easeIn(double t) { return t <= 0 ? 0 : std::pow(2.0, 10 * (t - 1)); }
double Expo::easeOut(double t) { return t >= 1 ? 1 : 1 - std::pow(2.0, -10 * t); }
double Expo::easeInOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Each half is the one-sided curve squeezed into half the time and height; both branches give
    // 0.5 at t = 0.5.
    if (t < 0.5) return 0.5 * std::pow(2.0, 20 * t - 10);
    return 1 - 0.5 * std::pow(2.0, -20 * t + 10);
}

// Dips below zero before rising: t = 0.2 gives 0.04·(0.540 − 1.702) ≈ −0.046.
double Back::easeIn(double t) { return t * t * ((OVERSHOOT + 1) * t - OVERSHOOT); }
double Back::easeOut(double t) {
    const double u = t - 1;
    return u * u * ((OVERSHOOT + 1) * u + OVERSHOOT) + 1;
}
double Back::easeInOut(double t) {
    // The in-out curve uses a larger overshoot, 1.70158·1.525 ≈ 2.595, in both halves.
    const double s = OVERSHOOT * 1.525;
    if (t < 0.5) {
        const double u = 2 * t;
        return 0.5 * u * u * ((s + 1) * u - s);
    }
    // At t = 1, u = 0, so the result is 0.5·2 = 1.
    const double u = 2 * t - 2;
    return 0.5 * (u * u * ((s + 1) * u + s) + 2);
}

}  // namespace platform
