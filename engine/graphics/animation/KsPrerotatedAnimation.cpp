/*
 * Holds the rotation-frame picker. The constructor counts the baked frames in a full turn from the
 * step angle. set_angle maps any angle onto one of those frames and shows it through set_curIndex,
 * which tells the controller without checking which animation is current.
 */
#include "engine/graphics/animation/KsPrerotatedAnimation.h"

#include <cmath>

#include "engine/graphics/animation/KsAnimationController.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

KsPrerotatedAnimation::KsPrerotatedAnimation(KsAnimationController* Parent, double Baked)
    : KsBaseAnimation(Parent, PREROTATED), baked(Baked) {
    // This is the rounded count of frames in a full turn. Baked 10 gives 36 frames; baked 7 gives
    // floor(51.43 + 0.5) = 51.
    rotations = platform::toInt(std::floor(360.0 / Baked + 0.5));
}

void KsPrerotatedAnimation::registerClass() {
    platform::ClassInfo::define<KsPrerotatedAnimation>("kestrel.animation.KsPrerotatedAnimation")
        .parent<KsBaseAnimation>()
        .staticField("PREROTATED", &PREROTATED)
        .field("rotations", &KsPrerotatedAnimation::rotations)
        .field("baked", &KsPrerotatedAnimation::baked)
        .property("angle", &KsPrerotatedAnimation::get_angle, &KsPrerotatedAnimation::set_angle,
                  &KsPrerotatedAnimation::angle)
        .method("set_angle", &KsPrerotatedAnimation::set_angle)
        .noFactory();
}

int KsPrerotatedAnimation::set_curIndex(int Value) {
    curIndex = Value;
    if (parent != nullptr) parent->set_frameIndex(Value);
    return Value;
}

// The angle, not elapsed time, drives the frame, so there is nothing to advance here.
void KsPrerotatedAnimation::update(double) {}

platform::Ref<KsBaseAnimation> KsPrerotatedAnimation::clone(KsAnimationController* Parent) {
    // The copy keeps only the step angle; curIndex and angle start again at 0.
    return platform::make<KsPrerotatedAnimation>(Parent, baked);
}

double KsPrerotatedAnimation::set_angle(double Angle) {
    // fmod keeps the sign of the angle; a negative result is brought into [0, 360).
    int a = platform::toInt(std::floor(std::fmod(Angle, 360.0)));
    if (a < 0) a += 360;
    // Rounds to the nearest baked step. With baked 10, angle 364 becomes 4, so i = floor(0.4 +
    // 0.5) = 0. Angle 356 gives i = 36, and the modulo below turns it back into 0.
    int i = platform::toInt(std::floor(a / baked + 0.5));
    // rotations is at least 1 for any baked angle the sprite provides; guard the modulo anyway.
    i = rotations > 0 ? i % rotations : 0;
    // Only a change of frame reaches the controller; the angle is stored either way.
    if (i != curIndex) set_curIndex(i);
    angle = Angle;
    return Angle;
}

}  // namespace kestrel
