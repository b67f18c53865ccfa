#pragma once

#include <vector>

#include "engine/services/motion/Motion.h"

namespace kestrel {

class KsPoint;

// Moves an object through a list of points along straight segments, giving each segment the
// share of the time that matches its share of the length. The object is placed on every update.
class LinearPath : public Motion {
public:
    explicit LinearPath(std::optional<TweenOptions> options = std::nullopt);

    // Makes the class known by name ("kestrel.tweens.motion.LinearPath"); run once by the boot.
    static void registerClass();

    // Total length.
    double distance = 0;
    // Pooled points owned by the path.
    std::vector<platform::Ref<KsPoint>> points;
    // Length from the first point to each point, and that as a fraction of `distance`.
    std::vector<double> _pointD;
    std::vector<double> _pointT;
    double _speed = 0;
    // Start of the current segment.
    int _index = 0;
    platform::Ref<KsPoint> _last;
    platform::Ref<KsPoint> _prevPoint;
    platform::Ref<KsPoint> _nextPoint;

    void destroy() override;
    platform::Ref<KsTween> start() override;
    void update(double elapsed) override;
    // The number is a duration in seconds, or with useDuration false a speed in pixels/second;
    // throws with fewer than 2 points.
    virtual platform::Ref<LinearPath> setMotion(double durationOrSpeed, bool useDuration = true);
    virtual platform::Ref<LinearPath> addPoint(double x = 0, double y = 0);
    // The point at index modulo the count (null for a negative index); throws with no points.
    virtual platform::Ref<KsPoint> getPoint(int index = 0);
    virtual void updatePath();
};

}  // namespace kestrel
