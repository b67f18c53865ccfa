#pragma once

#include "engine/services/motion/Motion.h"

namespace kestrel {

// Moves an object along a quadratic curve with one control point.
class QuadMotion : public Motion {
public:
    explicit QuadMotion(std::optional<TweenOptions> options = std::nullopt);

    // Makes the class known by name ("kestrel.tweens.motion.QuadMotion"); run once by the boot.
    static void registerClass();

    // The curve's length, -1 until computed.
    double _distance = -1;
    double _fromX = 0;
    double _fromY = 0;
    double _toX = 0;
    double _toY = 0;
    double _controlX = 0;
    double _controlY = 0;

    void update(double elapsed) override;
    // The number is a duration in seconds, or with useDuration false a speed in pixels/second.
    virtual platform::Ref<QuadMotion> setMotion(double fromX, double fromY, double controlX,
                                                double controlY, double toX, double toY,
                                                double durationOrSpeed, bool useDuration = true);
    virtual double get_distance();

    // Length of the quadratic curve from (ax, ay) through control (bx, by) to (cx, cy): the
    // closed formula, or a numeric integration where the formula has no value (the control
    // point on the line through the ends).
    static double curveLength(double ax, double ay, double bx, double by, double cx, double cy);
};

}  // namespace kestrel
