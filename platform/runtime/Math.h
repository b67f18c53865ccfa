#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/runtime/RuntimeRandom.h"
#include "platform/runtime/ToInt.h"

namespace platform {

// The runtime's math functions. floor, ceil and round give Ints (through toInt, so values
// out of range keep their low 32 bits); round goes half up (-1.5 gives -1). min and max give
// NaN when either side is NaN.
class Math {
public:
    static constexpr double PI = 3.141592653589793;
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    static constexpr double POSITIVE_INFINITY = std::numeric_limits<double>::infinity();
    static constexpr double NEGATIVE_INFINITY = -std::numeric_limits<double>::infinity();

    static std::int32_t floor(double v) { return toInt(std::floor(v)); }
    static std::int32_t ceil(double v) { return toInt(std::ceil(v)); }
    static std::int32_t round(double v) { return toInt(fround(v)); }
    static double ffloor(double v) { return std::floor(v); }
    static double fceil(double v) { return std::ceil(v); }
    static double fround(double v) { return std::floor(v + 0.5); }

    static double min(double a, double b) {
        return (std::isnan(a) || std::isnan(b)) ? NaN : (a < b ? a : b);
    }
    static double max(double a, double b) {
        return (std::isnan(a) || std::isnan(b)) ? NaN : (a > b ? a : b);
    }
    static double abs(double v) { return std::fabs(v); }
    static double sqrt(double v) { return std::sqrt(v); }
    static double pow(double v, double e) { return std::pow(v, e); }
    static double exp(double v) { return std::exp(v); }
    static double log(double v) { return std::log(v); }
    static double sin(double v) { return std::sin(v); }
    static double cos(double v) { return std::cos(v); }
    static double tan(double v) { return std::tan(v); }
    static double asin(double v) { return std::asin(v); }
    static double acos(double v) { return std::acos(v); }
    static double atan(double v) { return std::atan(v); }
    static double atan2(double y, double x) { return std::atan2(y, x); }
    static bool isNaN(double v) { return std::isnan(v); }
    static bool isFinite(double v) { return std::isfinite(v); }
    // The runtime's random source: uniform in [0, 1).
    static double random() { return RuntimeRandom::random(); }
};

}  // namespace platform
