/*
 * Implements KsMath's non-template functions and makes them reachable by name. The range tests and
 * clamps work on doubles. maxAdd and wrapValue work on 32-bit ints whose sums wrap instead of
 * overflowing. Rectangle tests count all four edges as inside. mouseInKsRect reads the mouse
 * through KsEngineHooks. getDistance and releaseWeak hand weak points back to their pool once they
 * have been read. Registration turns a null argument into a missing bound.
 */
#include "engine/math/KsMath.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

namespace {
// The 32-bit int range as doubles, used to decide when converting the rounded value to int is
// exact.
constexpr double INT_LOW = -2147483648.0;
constexpr double INT_HIGH = 2147483647.0;
}  // namespace

double KsMath::roundDecimal(double value, int precision) {
    double mult = 1;
    // A precision of 0 or less leaves mult at 1, which rounds to a whole number. For example,
    // roundDecimal(1.25, 1) gives floor(12.5 + 0.5) = 13, so 1.3. For -1.25 it gives floor(-12.5 +
    // 0.5) = -12, so -1.2: halves go toward plus infinity.
    for (int i = 0; i < precision; ++i) mult *= 10;
    double rounded = std::floor(value * mult + 0.5);
    // rounded is already whole, so the int cast drops nothing inside this range.
    if (rounded >= INT_LOW && rounded <= INT_HIGH) return static_cast<int>(rounded) / mult;
    return rounded / mult;
}

double KsMath::bound(double value, std::optional<double> min, std::optional<double> max) {
    // min is applied first and max last, so when min exceeds max, max wins: bound(5, 10, 3) gives
    // 3.
    double lower = (min && *min > value) ? *min : value;
    return (max && lower > *max) ? *max : lower;
}

bool KsMath::inBounds(double value, std::optional<double> min, std::optional<double> max) {
    // Both bounds are inclusive, and a missing bound never fails the test.
    return (!min || value >= *min) && (!max || value <= *max);
}

int KsMath::numericComparison(double num1, double num2) {
    // If either number is NaN, both comparisons are false and the result is 0.
    if (num2 > num1) return -1;
    if (num1 > num2) return 1;
    return 0;
}

bool KsMath::pointInCoordinates(double pointX, double pointY, double rectX, double rectY,
                                double rectWidth, double rectHeight) {
    // All four edges count as inside: (10, 5) is in a rectangle at (0, 0) of width 10 and height
    // 5.
    return pointX >= rectX && pointX <= rectX + rectWidth && pointY >= rectY &&
           pointY <= rectY + rectHeight;
}

bool KsMath::pointInKsRect(double pointX, double pointY, const platform::Ref<KsRect>& rect) {
    return pointInCoordinates(pointX, pointY, rect->x, rect->y, rect->width, rect->height);
}

bool KsMath::pointInRectangle(double pointX, double pointY,
                              const platform::Ref<platform::Rectangle>& rect) {
    return pointX >= rect->x && pointX <= rect->get_right() && pointY >= rect->y &&
           pointY <= rect->get_bottom();
}

bool KsMath::mouseInKsRect(bool useWorldCoords, const platform::Ref<KsRect>& rect) {
    // A null rectangle counts as a hit.
    if (!rect) return true;
    auto mouse = KsEngineHooks::readMouse();
    // World coordinates use the hook's x and y; otherwise screenX and screenY are used.
    if (useWorldCoords) return pointInKsRect(mouse.x, mouse.y, rect);
    return pointInKsRect(mouse.screenX, mouse.screenY, rect);
}

namespace {
// 32-bit sum that wraps like the engine's Int instead of overflowing.
int wrappingAdd(int a, int b) {
    // Unsigned addition wraps modulo 2^32, so 2147483647 + 1 comes back as -2147483648 instead of
    // overflowing.
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
}  // namespace

int KsMath::maxAdd(int value, int amount, int max, int min) {
    int sum = wrappingAdd(value, amount);
    // The max test comes first, and a sum equal to min also returns min. For example,
    // maxAdd(2147483647, 1, 100, 0) wraps to -2147483648 and returns 0.
    if (sum > max) return max;
    if (sum <= min) return min;
    return sum;
}

int KsMath::wrapValue(int value, int amount, int max) {
    // A max of 0 or less returns early, so nothing below divides by zero.
    if (max <= 0) return 0;
    int sum = wrappingAdd(value, amount);
    // Example: wrapValue(8, 5, 10) sums to 13, and fmod gives 3.
    if (sum >= max)
        sum = platform::toInt(std::fmod(static_cast<double>(sum), static_cast<double>(max)));
    // One remainder instead of adding max repeatedly: the same result, in bounded time.
    if (sum < 0) {
        // C++ % truncates toward zero, so the remainder can still be negative. For example,
        // wrapValue(-3, -10, 10): -13 % 10 is -3, and adding 10 gives 7.
        sum %= max;
        if (sum < 0) sum += max;
    }
    return sum;
}

double KsMath::getDistance(const platform::Ref<KsPoint>& point1,
                           const platform::Ref<KsPoint>& point2) {
    double dx = point1->x - point2->x;
    double dy = point1->y - point2->y;
    // Both differences are taken before the release, because putWeak may put the point back into
    // the pool.
    point1->putWeak();
    point2->putWeak();
    return std::sqrt(dx * dx + dy * dy);
}

int KsMath::getDecimals(double n) {
    char text[32];
    // %.10g keeps ten significant digits and drops trailing zeros, so 0.1 + 0.2 prints "0.3" and
    // gives 1. Exponent forms also count the exponent: 1e-20 has no dot and gives 0, while 1.5e-20
    // counts "5e-20" and gives 5.
    std::snprintf(text, sizeof text, "%.10g", n);
    const char* dot = std::strchr(text, '.');
    return dot ? static_cast<int>(std::strlen(dot + 1)) : 0;
}

double KsMath::pointX(const platform::Ref<KsPoint>& point) { return point->x; }
double KsMath::pointY(const platform::Ref<KsPoint>& point) { return point->y; }
// These out-of-line helpers let the header's templates read and release a KsPoint that the header
// only forward-declares.
void KsMath::releaseWeak(const platform::Ref<KsPoint>& point) { point->putWeak(); }

}  // namespace kestrel

namespace kestrel {

namespace {
// An optional bound given by name: null means absent.
std::optional<double> optionalNumber(const platform::Dynamic& value) {
    // A null argument means the bound is absent; anything else is read as a float.
    if (value.isNull()) return std::nullopt;
    return value.toFloat();
}
}  // namespace

void KsMath::registerClass() {
    using platform::Dynamic;
    // bound gets two null defaults, so both bounds may be left out. equal defaults its tolerance
    // to EPSILON, and maxAdd defaults its min to 0.
    platform::ClassInfo::define<KsMath>("kestrel.math.KsMath")
        .staticField("MIN_VALUE_FLOAT", &KsMath::MIN_VALUE_FLOAT)
        .staticField("MAX_VALUE_FLOAT", &KsMath::MAX_VALUE_FLOAT)
        .staticField("MIN_VALUE_INT", &KsMath::MIN_VALUE_INT)
        .staticField("MAX_VALUE_INT", &KsMath::MAX_VALUE_INT)
        .staticField("SQUARE_ROOT_OF_TWO", &KsMath::SQUARE_ROOT_OF_TWO)
        .staticField("EPSILON", &KsMath::EPSILON)
        .staticMethod("roundDecimal", &KsMath::roundDecimal)
        .staticMethod("bound",
                      +[](double value, Dynamic min, Dynamic max) {
                          // The unary + turns the capture-free lambda into a plain function
                          // pointer.
                          return KsMath::bound(value, optionalNumber(min), optionalNumber(max));
                      },
                      {Dynamic(), Dynamic()})
        .staticMethod("lerp", &KsMath::lerp)
        .staticMethod(
            "inBounds",
            +[](double value, Dynamic min, Dynamic max) {
                return KsMath::inBounds(value, optionalNumber(min), optionalNumber(max));
            })
        .staticMethod("isOdd", &KsMath::isOdd)
        .staticMethod("isEven", &KsMath::isEven)
        .staticMethod("numericComparison", &KsMath::numericComparison)
        .staticMethod("pointInCoordinates", &KsMath::pointInCoordinates)
        .staticMethod("pointInKsRect", &KsMath::pointInKsRect)
        .staticMethod("mouseInKsRect", &KsMath::mouseInKsRect)
        .staticMethod("pointInRectangle", &KsMath::pointInRectangle)
        .staticMethod("maxAdd", &KsMath::maxAdd, {Dynamic(0)})
        .staticMethod("wrapValue", &KsMath::wrapValue)
        .staticMethod("dotProduct", &KsMath::dotProduct)
        .staticMethod("vectorLength", &KsMath::vectorLength)
        .staticMethod("getDistance", &KsMath::getDistance)
        .staticMethod("getDecimals", &KsMath::getDecimals)
        .staticMethod("equal", &KsMath::equal, {Dynamic(EPSILON)})
        .staticMethod("signOf", &KsMath::signOf)
        .staticMethod("sameSign", &KsMath::sameSign)
        .staticMethod("sinh", &KsMath::sinh)
        .noFactory();
}

}  // namespace kestrel
