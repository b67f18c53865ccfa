/*
 * Moves a bound object once round a circle. setMotion turns the start angle into radians, fixes
 * the signed sweep and the duration, puts the motion on the circle and starts the tween. Each
 * update turns the eased progress in scale into an angle and a point on the circle.
 */
#include "engine/services/motion/CircularMotion.h"

#include <cmath>
#include <numbers>

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

namespace {}

CircularMotion::CircularMotion(std::optional<TweenOptions> options) : Motion(std::move(options)) {}

Ref<CircularMotion> CircularMotion::setMotion(double centerX, double centerY, double radius,
                                              double startAngle, bool clockwise,
                                              double durationOrSpeed, bool useDuration) {
    _centerX = centerX;
    _centerY = centerY;
    _radius = radius;
    // Degrees counted counter-clockwise on screen, so 90 is straight above the centre.
    _angleStart = angle = -startAngle * std::numbers::pi / 180;
    _angleFinish = clockwise ? 2 * std::numbers::pi : -2 * std::numbers::pi;
    x = _centerX + std::cos(angle) * _radius;
    y = _centerY + std::sin(angle) * _radius;
    // With a speed, the time is one circumference at that speed: radius 50 at 100 pixels/second
    // gives 314.16 / 100 ≈ 3.14 seconds.
    duration = useDuration ? durationOrSpeed : get_circumference() / durationOrSpeed;
    start();
    return Ref<CircularMotion>(this);
}

double CircularMotion::get_circumference() { return 2 * std::numbers::pi * _radius; }

void CircularMotion::update(double elapsed) {
    Motion::update(elapsed);
    angle = _angleStart + _angleFinish * scale;
    x = _centerX + std::cos(angle) * _radius;
    y = _centerY + std::sin(angle) * _radius;
    // Motion::update placed the object before the new angle was computed; on the finishing update
    // the new point is placed here as well.
    if (finished) postUpdate();
}

void CircularMotion::registerClass() {
    using T = CircularMotion;
    platform::ClassInfo::define<T>("kestrel.tweens.motion.CircularMotion")
        .parent<Motion>()
        .field("angle", &T::angle)
        .field("_centerX", &T::_centerX)
        .field("_centerY", &T::_centerY)
        .field("_radius", &T::_radius)
        .field("_angleStart", &T::_angleStart)
        .field("_angleFinish", &T::_angleFinish)
        .property("circumference", &T::get_circumference)
        .method("setMotion", &T::setMotion, {platform::Dynamic(true)})
        .constructor<std::optional<TweenOptions>>({platform::Dynamic()});
}

}  // namespace kestrel
