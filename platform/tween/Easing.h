#pragma once

namespace platform {

// An easing maps the fraction of a tween's time that has passed (0 to 1) to the fraction of the
// way its values have travelled. Most stay within 0..1; Back overshoots on purpose.
using Easing = double (*)(double t);

// The standard easing families, named as callers write them: Sine::easeIn, Back::easeOut, ...
// Each family is a stateless table of three curves, so they share this one header.
struct Linear {
    static double easeNone(double t);
};

struct Quad {
    static double easeIn(double t);
    static double easeOut(double t);
    static double easeInOut(double t);
};

struct Cubic {
    static double easeIn(double t);
    static double easeOut(double t);
    static double easeInOut(double t);
};

struct Sine {
    static double easeIn(double t);
    static double easeOut(double t);
    static double easeInOut(double t);
};

struct Expo {
    static double easeIn(double t);
    static double easeOut(double t);
    static double easeInOut(double t);
};

// Back overshoots by the classic amount of 1.70158 (about 10% past the end).
struct Back {
    static constexpr double OVERSHOOT = 1.70158;
    static double easeIn(double t);
    static double easeOut(double t);
    static double easeInOut(double t);
};

}  // namespace platform
