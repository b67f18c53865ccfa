#pragma once

#include "engine/services/motion/Motion.h"

namespace kestrel {

// Moves an object along a straight line.
class LinearMotion : public Motion {
public:
    explicit LinearMotion(std::optional<TweenOptions> options = std::nullopt);

    // Makes the class known by name ("kestrel.tweens.motion.LinearMotion"); run once by the boot.
    static void registerClass();

    double _fromX = 0;
    double _fromY = 0;
    double _moveX = 0;
    double _moveY = 0;
    // The line's length, -1 until computed.
    double _distance = -1;

    void update(double elapsed) override;
    // The number is a duration in seconds, or with useDuration false a speed in pixels/second.
    virtual platform::Ref<LinearMotion> setMotion(double fromX, double fromY, double toX,
                                                  double toY, double durationOrSpeed,
                                                  bool useDuration = true);
    virtual double get_distance();
};

}  // namespace kestrel
