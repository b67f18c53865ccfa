#pragma once

#include <string>

#include "engine/graphics/animation/KsBaseAnimation.h"

namespace kestrel {

// Picks one of a sprite's baked rotation frames from the sprite's angle: frame i shows the
// picture turned by i * baked degrees. It has no playing state; its controller feeds it the
// sprite's angle on every update while no named animation is current.
class KsPrerotatedAnimation : public KsBaseAnimation {
public:
    static inline const std::string PREROTATED = "prerotated_animation";

    KsPrerotatedAnimation(KsAnimationController* Parent, double Baked);

    static void registerClass();

    int rotations = 0;
    double baked = 0;
    // Written through set_angle.
    double angle = 0;

    // Stores the number and shows it, whether or not this is the controller's current animation.
    int set_curIndex(int Value) override;
    void update(double elapsed) override;
    platform::Ref<KsBaseAnimation> clone(KsAnimationController* Parent) override;
    virtual double set_angle(double Angle);

    double get_angle() const { return angle; }
};

}  // namespace kestrel
