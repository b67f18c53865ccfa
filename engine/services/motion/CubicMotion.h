#pragma once

#include "engine/services/motion/Motion.h"

namespace kestrel {

// Moves an object along a cubic curve with two control points; always timed by a duration.
class CubicMotion : public Motion {
public:
    explicit CubicMotion(std::optional<TweenOptions> options = std::nullopt);

    // Makes the class known by name ("kestrel.tweens.motion.CubicMotion"); run once by the boot.
    static void registerClass();

    double _fromX = 0;
    double _fromY = 0;
    double _toX = 0;
    double _toY = 0;
    double _aX = 0;
    double _aY = 0;
    double _bX = 0;
    double _bY = 0;
    double _ttt = 0;
    double _tt = 0;

    void update(double elapsed) override;
    virtual platform::Ref<CubicMotion> setMotion(double fromX, double fromY, double aX, double aY,
                                                 double bX, double bY, double toX, double toY,
                                                 double duration);
};

}  // namespace kestrel
