#pragma once

#include <vector>

#include "engine/services/motion/Motion.h"

namespace kestrel {

class KsPoint;

// Moves an object through a chain of quadratic curves: start point, then alternately a control
// point and the end of each curve. Each curve gets the share of the time that matches its share
// of the length.
class QuadPath : public Motion {
public:
    explicit QuadPath(std::optional<TweenOptions> options = std::nullopt);

    // Makes the class known by name ("kestrel.tweens.motion.QuadPath"); run once by the boot.
    static void registerClass();

    std::vector<platform::Ref<KsPoint>> _points;
    double _distance = 0;
    double _speed = 0;
    // The current curve.
    int _index = 0;
    int _numSegs = 0;
    // The lengths must be computed again.
    bool _updateCurve = true;
    // Fraction of the total length at the start of each curve, then 1.
    std::vector<double> _curveT;
    std::vector<double> _curveD;
    // Start, control and end of the current curve, in the direction of travel.
    platform::Ref<KsPoint> _a;
    platform::Ref<KsPoint> _b;
    platform::Ref<KsPoint> _c;

    void destroy() override;
    platform::Ref<KsTween> start() override;
    void update(double elapsed) override;
    // The number is a duration in seconds, or with useDuration false a speed in pixels/second;
    // throws unless the path has an odd number of points, at least 3.
    virtual platform::Ref<QuadPath> setMotion(double durationOrSpeed, bool useDuration = true);
    virtual platform::Ref<QuadPath> addPoint(double x = 0, double y = 0);
    // The point at index modulo the count (null for a negative index); throws with no points.
    virtual platform::Ref<KsPoint> getPoint(int index = 0);
    virtual void updatePath();
    virtual double getCurveLength(const platform::Ref<KsPoint>& start,
                                  const platform::Ref<KsPoint>& control,
                                  const platform::Ref<KsPoint>& end);
};

}  // namespace kestrel
