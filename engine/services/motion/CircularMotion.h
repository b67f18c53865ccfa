#pragma once

#include "engine/services/motion/Motion.h"

namespace kestrel {

// Moves an object one full turn about a centre. Angles grow clockwise on the y-down screen; a
// start angle of 90 degrees is straight above the centre.
class CircularMotion : public Motion {
public:
    explicit CircularMotion(std::optional<TweenOptions> options = std::nullopt);

    // Makes the class known by name ("kestrel.tweens.motion.CircularMotion"); run once by the
    // boot.
    static void registerClass();

    // Current angle in radians.
    double angle = 0;
    double _centerX = 0;
    double _centerY = 0;
    double _radius = 0;
    double _angleStart = 0;
    // Signed radians swept in one pass: +2 pi clockwise, -2 pi otherwise.
    double _angleFinish = 0;

    void update(double elapsed) override;
    // The number is a duration in seconds, or with useDuration false a speed in pixels/second.
    virtual platform::Ref<CircularMotion> setMotion(double centerX, double centerY, double radius,
                                                    double angle, bool clockwise,
                                                    double durationOrSpeed,
                                                    bool useDuration = true);
    virtual double get_circumference();
};

}  // namespace kestrel
