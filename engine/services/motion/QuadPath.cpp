/*
 * Moves a bound object along a chain of quadratic curves that share end points. addPoint appends
 * pooled points and marks the lengths stale; updatePath, run by setMotion, measures each curve
 * with QuadMotion::curveLength and builds the length fraction at each curve boundary. Each update
 * picks the curve whose fraction range holds the eased progress in scale and evaluates it there.
 */
#include "engine/services/motion/QuadPath.h"

#include "engine/math/KsPoint.h"
#include "engine/services/motion/QuadMotion.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Error.h"

namespace kestrel {

using platform::Ref;

QuadPath::QuadPath(std::optional<TweenOptions> options) : Motion(std::move(options)) {}

void QuadPath::destroy() {
    Motion::destroy();
    for (const Ref<KsPoint>& point : _points) point->put();
    for (Ref<KsPoint>* point : {&_a, &_b, &_c}) {
        if (*point) (*point)->put();
        *point = nullptr;
    }
}

Ref<KsTween> QuadPath::start() {
    // _numSegs comes from updatePath, so the path must be measured before starting; a backward
    // pass begins on the last curve.
    _index = backward ? _numSegs - 1 : 0;
    return KsTween::start();
}

Ref<QuadPath> QuadPath::setMotion(double durationOrSpeed, bool useDuration) {
    updatePath();
    if (useDuration) {
        duration = durationOrSpeed;
        _speed = _distance / durationOrSpeed;
    } else {
        _speed = durationOrSpeed;
        duration = _distance / durationOrSpeed;
    }
    start();
    return Ref<QuadPath>(this);
}

Ref<QuadPath> QuadPath::addPoint(double x_, double y_) {
    _updateCurve = true;
    _points.push_back(KsPoint::get(x_, y_));
    return Ref<QuadPath>(this);
}

Ref<KsPoint> QuadPath::getPoint(int index) {
    if (_points.empty()) throw platform::Error("No points have been added to the path yet.");
    const int i = index % static_cast<int>(_points.size());
    return i < 0 ? nullptr : _points[i];
}

void QuadPath::updatePath() {
    const std::size_t n = _points.size();
    // Curves share end points, so n points make (n - 1) / 2 curves only when n is odd: 5 points
    // give 2 curves, points 0-1-2 and 2-3-4.
    if (n < 3 || n % 2 == 0) {
        throw platform::Error(
            "A QuadPath must have at least 3 points to operate and number of points must be a "
            "odd.");
    }
    // The count check above runs on every call; the measuring runs only after a point was added.
    if (!_updateCurve) return;
    _distance = 0;
    _updateCurve = false;
    _numSegs = static_cast<int>((n - 1) / 2);
    _curveD.assign(_numSegs, 0.0);
    _curveT.assign(_numSegs, 0.0);
    for (int j = 0; j < _numSegs; ++j) {
        _curveD[j] = getCurveLength(_points[2 * j], _points[2 * j + 1], _points[2 * j + 2]);
        _distance += _curveD[j];
    }
    double sum = 0;
    for (int j = 0; j < _numSegs; ++j) {
        sum += _curveD[j];
        // A path of length 0 spreads its curves evenly over the pass instead of dividing by 0.
        _curveT[j] = _distance > 0 ? sum / _distance : static_cast<double>(j + 1) / _numSegs;
    }
    // The last fraction is pinned to 1 whatever the rounding in the sum, and the leading 0 makes
    // _curveT[j] and _curveT[j + 1] the bounds of curve j. Example: lengths 30 and 90 give [0,
    // 0.25, 1].
    _curveT[_numSegs - 1] = 1;
    _curveT.insert(_curveT.begin(), 0.0);
}

double QuadPath::getCurveLength(const Ref<KsPoint>& start, const Ref<KsPoint>& control,
                                const Ref<KsPoint>& end) {
    return QuadMotion::curveLength(start->x, start->y, control->x, control->y, end->x, end->y);
}

void QuadPath::update(double elapsed) {
    Motion::update(elapsed);
    // Before updatePath has built the fractions there is no curve to follow, so only the current
    // position is placed.
    if (_numSegs < 1 || static_cast<int>(_curveT.size()) <= _numSegs) {
        postUpdate();
        return;
    }
    double f;
    if (!backward) {
        while (_index < _numSegs - 1 && scale > _curveT[_index + 1]) ++_index;
        // Example: with [0, 0.25, 1] and scale 0.4 the search leaves _index at 1, so f = (0.4 -
        // 0.25) / 0.75 = 0.2 on the curve through points 2, 3 and 4.
        const double span = _curveT[_index + 1] - _curveT[_index];
        f = span != 0 ? (scale - _curveT[_index]) / span : 0;
        _a = _points[2 * _index];
        _b = _points[2 * _index + 1];
        _c = _points[2 * _index + 2];
    } else {
        while (_index > 0 && _curveT[_index] > scale) --_index;
        // The curve is walked from its end back to its start, with f 0 at _curveT[_index + 1] and
        // 1 at _curveT[_index].
        const double span = _curveT[_index] - _curveT[_index + 1];
        f = span != 0 ? (scale - _curveT[_index + 1]) / span : 0;
        _a = _points[2 * _index + 2];
        _b = _points[2 * _index + 1];
        _c = _points[2 * _index];
    }
    // The share of this curve's time serves directly as the curve parameter.
    const double u = 1 - f;
    x = _a->x * u * u + 2 * _b->x * u * f + _c->x * f * f;
    y = _a->y * u * u + 2 * _b->y * u * f + _c->y * f * f;
    postUpdate();
}

void QuadPath::registerClass() {
    using T = QuadPath;
    platform::ClassInfo::define<T>("kestrel.tweens.motion.QuadPath")
        .parent<Motion>()
        .field("_points", &T::_points)
        .field("_distance", &T::_distance)
        .field("_speed", &T::_speed)
        .field("_index", &T::_index)
        .field("_numSegs", &T::_numSegs)
        .field("_updateCurve", &T::_updateCurve)
        .field("_curveT", &T::_curveT)
        .field("_curveD", &T::_curveD)
        .field("_a", &T::_a)
        .field("_b", &T::_b)
        .field("_c", &T::_c)
        .method("setMotion", &T::setMotion, {platform::Dynamic(true)})
        .method("addPoint", &T::addPoint, {platform::Dynamic(0.0), platform::Dynamic(0.0)})
        .method("getPoint", &T::getPoint, {platform::Dynamic(0)})
        .method("updatePath", &T::updatePath)
        .method("getCurveLength", &T::getCurveLength)
        .constructor<std::optional<TweenOptions>>({platform::Dynamic()});
}

}  // namespace kestrel
