/*
 * Moves a bound object through a list of points along straight segments. addPoint appends pooled
 * points and records the running length at each. updatePath, run by setMotion, turns those lengths
 * into fractions of the total before setMotion fixes duration and speed and starts the tween. Each
 * update finds the segment whose fraction range holds the eased progress in scale and interpolates
 * within it.
 */
#include "engine/services/motion/LinearPath.h"

#include <cmath>

#include "engine/math/KsPoint.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Error.h"

namespace kestrel {

using platform::Ref;

LinearPath::LinearPath(std::optional<TweenOptions> options) : Motion(std::move(options)) {}

void LinearPath::destroy() {
    Motion::destroy();
    for (const Ref<KsPoint>& point : points) point->put();
    for (Ref<KsPoint>* point : {&_last, &_prevPoint, &_nextPoint}) {
        if (*point) (*point)->put();
        *point = nullptr;
    }
}

Ref<KsTween> LinearPath::start() {
    // A backward pass begins at the last point, so the segment search walks down from there.
    _index = backward ? static_cast<int>(points.size()) - 1 : 0;
    return KsTween::start();
}

Ref<LinearPath> LinearPath::setMotion(double durationOrSpeed, bool useDuration) {
    updatePath();
    if (useDuration) {
        duration = durationOrSpeed;
        _speed = distance / durationOrSpeed;
    } else {
        _speed = durationOrSpeed;
        duration = distance / durationOrSpeed;
    }
    start();
    return Ref<LinearPath>(this);
}

Ref<LinearPath> LinearPath::addPoint(double x_, double y_) {
    if (_last) {
        distance += std::hypot(x_ - _last->x, y_ - _last->y);
        const std::size_t n = points.size();
        // The point being added will sit at index n; the first point records no length and
        // updatePath pads its 0. Example: (0, 0), (30, 40), (30, 100) give _pointD [0, 50, 110]
        // and distance 110.
        if (_pointD.size() <= n) _pointD.resize(n + 1, 0.0);
        _pointD[n] = distance;
    }
    _last = KsPoint::get(x_, y_);
    points.push_back(_last);
    return Ref<LinearPath>(this);
}

Ref<KsPoint> LinearPath::getPoint(int index) {
    if (points.empty()) throw platform::Error("No points have been added to the path yet.");
    // C++ keeps the sign of the remainder: with 3 points, index 4 gives point 1 and index -1 gives
    // -1, hence null.
    const int i = index % static_cast<int>(points.size());
    return i < 0 ? nullptr : points[i];
}

void LinearPath::updatePath() {
    if (points.size() < 2) {
        throw platform::Error("A LinearPath must have at least 2 points to operate.");
    }
    // addPoint grows _pointD alone, so equal sizes mean the fractions are still current.
    if (_pointD.size() == _pointT.size()) return;
    const std::size_t n = points.size();
    _pointD.resize(n, 0.0);
    _pointT.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        // A path of length 0 spreads its points evenly over the pass instead of dividing by 0.
        _pointT[i] = distance > 0 ? _pointD[i] / distance : static_cast<double>(i) / (n - 1);
    }
}

void LinearPath::update(double elapsed) {
    Motion::update(elapsed);
    const int last = static_cast<int>(points.size()) - 1;
    if (last < 1 || static_cast<int>(_pointT.size()) <= last) return;
    double f;
    if (!backward) {
        // The search stops one short of the last point, so the segment keeps an end point.
        // Example: fractions [0, 0.4545, 1] and scale 0.7 leave _index at 1 and f = (0.7 - 0.4545)
        // / 0.5455 ≈ 0.45, about (30, 67) on the path above.
        while (_index < last && scale > _pointT[_index + 1]) {
            if (++_index == last) {
                --_index;
                break;
            }
        }
        const double span = _pointT[_index + 1] - _pointT[_index];
        f = span != 0 ? (scale - _pointT[_index]) / span : 0;
        _prevPoint = points[_index];
        _nextPoint = points[_index + 1];
    } else {
        // Moving down stops at index 1; the segment runs from points[_index] to points[_index -
        // 1], with f 0 at _pointT[_index] and 1 at _pointT[_index - 1].
        while (_index > 0 && _pointT[_index - 1] > scale) {
            if (--_index == 0) {
                _index = 1;
                break;
            }
        }
        const double span = _pointT[_index - 1] - _pointT[_index];
        f = span != 0 ? (scale - _pointT[_index]) / span : 0;
        _prevPoint = points[_index];
        _nextPoint = points[_index - 1];
    }
    x = _prevPoint->x + (_nextPoint->x - _prevPoint->x) * f;
    y = _prevPoint->y + (_nextPoint->y - _prevPoint->y) * f;
    // Unlike the single-curve motions, the new point is placed on every update.
    postUpdate();
}

void LinearPath::registerClass() {
    using T = LinearPath;
    platform::ClassInfo::define<T>("kestrel.tweens.motion.LinearPath")
        .parent<Motion>()
        .field("distance", &T::distance)
        .field("points", &T::points)
        .field("_pointD", &T::_pointD)
        .field("_pointT", &T::_pointT)
        .field("_speed", &T::_speed)
        .field("_index", &T::_index)
        .field("_last", &T::_last)
        .field("_prevPoint", &T::_prevPoint)
        .field("_nextPoint", &T::_nextPoint)
        .method("setMotion", &T::setMotion, {platform::Dynamic(true)})
        .method("addPoint", &T::addPoint, {platform::Dynamic(0.0), platform::Dynamic(0.0)})
        .method("getPoint", &T::getPoint, {platform::Dynamic(0)})
        .method("updatePath", &T::updatePath)
        .constructor<std::optional<TweenOptions>>({platform::Dynamic()});
}

}  // namespace kestrel
