/*
 * Moves a bound object in a straight line. setMotion stores the start and the offset to the end
 * and derives the duration; each update adds the offset, scaled by the eased progress, to the
 * start.
 */
#include "engine/services/motion/LinearMotion.h"

#include <cmath>

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

LinearMotion::LinearMotion(std::optional<TweenOptions> options) : Motion(std::move(options)) {}

Ref<LinearMotion> LinearMotion::setMotion(double fromX, double fromY, double toX, double toY,
                                          double durationOrSpeed, bool useDuration) {
    // The cached length belongs to the previous line, so it is cleared before the duration may
    // need it.
    _distance = -1;
    x = _fromX = fromX;
    y = _fromY = fromY;
    _moveX = toX - fromX;
    _moveY = toY - fromY;
    // Example: from (0, 0) to (30, 40) is 50 pixels long; at 25 pixels/second the pass lasts 2
    // seconds.
    duration = useDuration ? durationOrSpeed : get_distance() / durationOrSpeed;
    start();
    return Ref<LinearMotion>(this);
}

double LinearMotion::get_distance() {
    if (_distance < 0) _distance = std::sqrt(_moveX * _moveX + _moveY * _moveY);
    return _distance;
}

void LinearMotion::update(double elapsed) {
    Motion::update(elapsed);
    x = _fromX + _moveX * scale;
    y = _fromY + _moveY * scale;
    // Once the position equals the end exactly and the running time has reached the duration, the
    // pass is marked finished so the end point is placed on this update.
    if (x == _fromX + _moveX && y == _fromY + _moveY && active && _secondsSinceStart >= duration) {
        finished = true;
    }
    if (finished) postUpdate();
}

void LinearMotion::registerClass() {
    using T = LinearMotion;
    platform::ClassInfo::define<T>("kestrel.tweens.motion.LinearMotion")
        .parent<Motion>()
        .field("_fromX", &T::_fromX)
        .field("_fromY", &T::_fromY)
        .field("_moveX", &T::_moveX)
        .field("_moveY", &T::_moveY)
        .field("_distance", &T::_distance)
        .property("distance", &T::get_distance)
        .method("setMotion", &T::setMotion, {platform::Dynamic(true)})
        .constructor<std::optional<TweenOptions>>({platform::Dynamic()});
}

}  // namespace kestrel
