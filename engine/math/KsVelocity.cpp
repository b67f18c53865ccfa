/*
 * Implements the two non-template motion helpers and registers the class by name. computeVelocity
 * advances one axis of velocity, and velocityFromAngle turns degrees and a speed into a pooled
 * point.
 */
#include "engine/math/KsVelocity.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

double KsVelocity::computeVelocity(double velocity, double acceleration, double drag, double max,
                                   double elapsed) {
    double v;
    // Acceleration wins over drag, which applies only while acceleration is zero. For example,
    // velocity 100 with drag 50 and elapsed 0.5 gives 75.
    if (acceleration != 0) {
        v = velocity + acceleration * elapsed;
    } else if (drag != 0) {
        double d = drag * elapsed;
        if (velocity - d > 0) {
            v = velocity - d;
        } else if (velocity + d < 0) {
            v = velocity + d;
        } else {
            return 0;  // drag never carries the velocity past zero
        }
    } else {
        v = velocity;
    }
    // A max of zero means no cap. Otherwise the magnitude is clamped, so 130 with max 120 gives
    // 120 and -130 gives -120.
    if (v != 0 && max != 0) {
        if (v > max) return max;
        if (v < -max) return -max;
    }
    return v;
}

platform::Ref<KsPoint> KsVelocity::velocityFromAngle(double angle, double speed) {
    double r = (KsAngle::PI / 180) * angle;
    return KsPoint::get(std::cos(r) * speed, std::sin(r) * speed);
}

}  // namespace kestrel

namespace kestrel {

void KsVelocity::registerClass() {
    platform::ClassInfo::define<KsVelocity>("kestrel.math.KsVelocity")
        .staticMethod("computeVelocity", &KsVelocity::computeVelocity)
        .staticMethod("velocityFromAngle", &KsVelocity::velocityFromAngle)
        .noFactory();
}

}  // namespace kestrel
