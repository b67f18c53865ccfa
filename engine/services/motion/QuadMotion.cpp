#include "engine/services/motion/QuadMotion.h"

#include <cmath>

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

namespace {

// Intervals of the numeric fallback; the speed along the curve is smooth apart from at most
// one kink, so this is accurate far below a pixel.
constexpr int INTEGRATION_STEPS = 1024;

// Composite Simpson rule for the integral over [0, 1] of sqrt(a t^2 + b t + c), the speed along
// the curve.
double integrateSpeed(double a, double b, double c) {
    auto speed = [&](double t) { return std::sqrt(std::max(a * t * t + b * t + c, 0.0)); };
    const double h = 1.0 / INTEGRATION_STEPS;
    double sum = speed(0) + speed(1);
    for (int i = 1; i < INTEGRATION_STEPS; ++i) sum += speed(i * h) * (i % 2 == 1 ? 4 : 2);
    return sum * h / 3;
}

}  // namespace

QuadMotion::QuadMotion(std::optional<TweenOptions> options) : Motion(std::move(options)) {}

Ref<QuadMotion> QuadMotion::setMotion(double fromX, double fromY, double controlX, double controlY,
                                      double toX, double toY, double durationOrSpeed,
                                      bool useDuration) {
    _distance = -1;
    x = _fromX = fromX;
    y = _fromY = fromY;
    _controlX = controlX;
    _controlY = controlY;
    _toX = toX;
    _toY = toY;
    duration = useDuration ? durationOrSpeed : get_distance() / durationOrSpeed;
    start();
    return Ref<QuadMotion>(this);
}

double QuadMotion::get_distance() {
    if (_distance < 0) _distance = curveLength(_fromX, _fromY, _controlX, _controlY, _toX, _toY);
    return _distance;
}

double QuadMotion::curveLength(double ax, double ay, double bx, double by, double cx, double cy) {
    const double p1x = ax - 2 * bx + cx;
    const double p1y = ay - 2 * by + cy;
    const double p2x = 2 * bx - 2 * ax;
    const double p2y = 2 * by - 2 * ay;
    const double a = 4 * (p1x * p1x + p1y * p1y);
    const double b = 4 * (p1x * p2x + p1y * p2y);
    const double c = p2x * p2x + p2y * p2y;

    const double abc = 2 * std::sqrt(a + b + c);
    const double a2 = std::sqrt(a);
    const double a32 = 2 * a * a2;
    const double c2 = 2 * std::sqrt(c);
    const double ba = b / a2;
    const double length = (a32 * abc + a2 * b * (abc - c2) +
                           (4 * c * a - b * b) * std::log((2 * a2 + ba + abc) / (ba + c2))) /
                          (4 * a32);
    // The closed form has no value when the control point lies on the line through the ends
    // at their midpoint, at an end or beyond one.
    return std::isfinite(length) ? length : integrateSpeed(a, b, c);
}

void QuadMotion::update(double elapsed) {
    Motion::update(elapsed);
    const double s = scale;
    const double u = 1 - s;
    x = _fromX * u * u + 2 * _controlX * u * s + _toX * s * s;
    y = _fromY * u * u + 2 * _controlY * u * s + _toY * s * s;
    if (finished) postUpdate();
}

void QuadMotion::registerClass() {
    using T = QuadMotion;
    platform::ClassInfo::define<T>("kestrel.tweens.motion.QuadMotion")
        .parent<Motion>()
        .field("_distance", &T::_distance)
        .field("_fromX", &T::_fromX)
        .field("_fromY", &T::_fromY)
        .field("_toX", &T::_toX)
        .field("_toY", &T::_toY)
        .field("_controlX", &T::_controlX)
        .field("_controlY", &T::_controlY)
        .property("distance", &T::get_distance)
        .method("setMotion", &T::setMotion, {platform::Dynamic(true)})
        .constructor<std::optional<TweenOptions>>({platform::Dynamic()});
}

}  // namespace kestrel
