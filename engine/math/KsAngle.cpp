/*
 * Static angle helpers. They build sine and cosine tables by stepwise rotation, clamp and wrap
 * degree values, map an eight-way facing flag set to degrees, and convert between polar and
 * Cartesian form into a given point or one from the pool. registerClass exposes the functions and
 * the two tables by name, with no factory.
 */
#include "engine/math/KsAngle.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

namespace {
// The flags combine by OR; for example UP | LEFT is 0x0101.
constexpr int LEFT = 0x0001;
constexpr int RIGHT = 0x0010;
constexpr int UP = 0x0100;
constexpr int DOWN = 0x1000;
}  // namespace

void KsAngle::sinCosGenerator(int length, double sinAmplitude, double cosAmplitude,
                              double frequency) {
    // Both tables are emptied first, so each call replaces them entirely.
    cosTable = {};
    sinTable = {};
    // The angle step per entry. Example: length 4 and frequency 1 give pi/4, about 0.785.
    double frq = frequency * PI / length;
    double s = sinAmplitude;
    double c = cosAmplitude;
    for (int i = 0; i < length; ++i) {
        // s is updated from the c just computed, not the old one. Example: with s = c = 1 and a
        // step of 0.785, c becomes 0.215 and then s becomes about 1.169.
        c -= s * frq;
        s += c * frq;
        cosTable.push_back(c);
        sinTable.push_back(s);
    }
}

double KsAngle::wrapAngle(double angle) {
    // Example: 190 gives -180, not -170.
    if (angle > 180) return -180;
    if (angle < -180) return 180;
    return angle;
}

double KsAngle::angleLimit(double angle, double min, double max) {
    // max is tested before min, so the upper bound wins when both would apply.
    if (angle > max) return max;
    if (angle < min) return min;
    return angle;
}

double KsAngle::degreesForFacing(int facing) {
    switch (facing) {
        case RIGHT: return 0;
        case DOWN: return 90;
        case LEFT: return 180;
        case UP: return -90;
        // Diagonals lie halfway between their two axes, for example UP | LEFT lies between -90 and
        // 180.
        case UP | LEFT: return -135;
        case UP | RIGHT: return -45;
        case DOWN | LEFT: return 135;
        case DOWN | RIGHT: return 45;
        // Other values, such as LEFT | RIGHT or 0, give the same 0 as RIGHT.
        default: return 0;
    }
}

platform::Ref<KsPoint> KsAngle::getCartesianCoords(double radius, double angle,
                                                   platform::Ref<KsPoint> point) {
    if (!point) point = KsPoint::get();
    // Degrees are converted to radians. Example: radius 2 at 90 degrees gives about (0, 2),
    // straight down on screen.
    double r = (PI / 180) * angle;
    point->set_x(std::cos(r) * radius);
    point->set_y(std::sin(r) * radius);
    return point;
}

platform::Ref<KsPoint> KsAngle::getPolarCoords(double x, double y, platform::Ref<KsPoint> point) {
    if (!point) point = KsPoint::get();
    point->set_x(std::sqrt(x * x + y * y));
    // Example: (0, -1) gives radius 1 at -90 degrees, which is up on screen.
    point->set_y(std::atan2(y, x) * (180 / PI));
    return point;
}

}  // namespace kestrel

namespace kestrel {

void KsAngle::registerClass() {
    using platform::Dynamic;
    // The defaults listed cover the last three arguments of sinCosGenerator and the optional point
    // of the two conversions.
    platform::ClassInfo::define<KsAngle>("kestrel.math.KsAngle")
        .staticField("cosTable", &KsAngle::cosTable)
        .staticField("sinTable", &KsAngle::sinTable)
        .staticProperty("TO_DEG", &KsAngle::get_TO_DEG)
        .staticProperty("TO_RAD", &KsAngle::get_TO_RAD)
        .staticMethod("sinCosGenerator", &KsAngle::sinCosGenerator,
                      {Dynamic(1.0), Dynamic(1.0), Dynamic(1.0)})
        .staticMethod("wrapAngle", &KsAngle::wrapAngle)
        .staticMethod("angleLimit", &KsAngle::angleLimit)
        .staticMethod("asDegrees", &KsAngle::asDegrees)
        .staticMethod("asRadians", &KsAngle::asRadians)
        .staticMethod("getCartesianCoords", &KsAngle::getCartesianCoords, {Dynamic()})
        .staticMethod("getPolarCoords", &KsAngle::getPolarCoords, {Dynamic()})
        .staticMethod("get_TO_DEG", &KsAngle::get_TO_DEG)
        .staticMethod("get_TO_RAD", &KsAngle::get_TO_RAD)
        .noFactory();
}

}  // namespace kestrel
