/*
 * Moves a bound object along a cubic curve from a start point through two control points to an end
 * point over a fixed duration. setMotion stores the four points, puts the motion at the start and
 * starts the tween; each update evaluates the curve at the eased progress in scale.
 */
#include "engine/services/motion/CubicMotion.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

namespace {

// One coordinate of the cubic curve at s, in the expanded polynomial form.
double cubicAt(double from, double a, double b, double to, double s) {
    // At s = 0 only `from` remains; at s = 1 the other coefficients cancel and leave exactly `to`,
    // so the pass ends on the end point.
    return from + 3 * s * (a - from) + 3 * s * s * (from - 2 * a + b) +
           s * s * s * (3 * (a - b) + to - from);
}

}  // namespace

CubicMotion::CubicMotion(std::optional<TweenOptions> options) : Motion(std::move(options)) {}

Ref<CubicMotion> CubicMotion::setMotion(double fromX, double fromY, double aX, double aY, double bX,
                                        double bY, double toX, double toY, double duration_) {
    x = _fromX = fromX;
    y = _fromY = fromY;
    _aX = aX;
    _aY = aY;
    _bX = bX;
    _bY = bY;
    _toX = toX;
    _toY = toY;
    duration = duration_;
    start();
    return Ref<CubicMotion>(this);
}

void CubicMotion::update(double elapsed) {
    Motion::update(elapsed);
    x = cubicAt(_fromX, _aX, _bX, _toX, scale);
    y = cubicAt(_fromY, _aY, _bY, _toY, scale);
    // Motion::update placed the object before this update's point was computed; the finishing
    // update places the final point too.
    if (finished) postUpdate();
}

void CubicMotion::registerClass() {
    using T = CubicMotion;
    platform::ClassInfo::define<T>("kestrel.tweens.motion.CubicMotion")
        .parent<Motion>()
        .field("_fromX", &T::_fromX)
        .field("_fromY", &T::_fromY)
        .field("_toX", &T::_toX)
        .field("_toY", &T::_toY)
        .field("_aX", &T::_aX)
        .field("_aY", &T::_aY)
        .field("_bX", &T::_bX)
        .field("_bY", &T::_bY)
        .field("_ttt", &T::_ttt)
        .field("_tt", &T::_tt)
        .method("setMotion", &T::setMotion)
        .constructor<std::optional<TweenOptions>>({platform::Dynamic()});
}

}  // namespace kestrel
