#pragma once

#include <cmath>

#include "engine/math/KsAngle.h"
#include "engine/math/KsEngineHooks.h"
#include "engine/math/KsMath.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

// Static motion functions. computeVelocity is the per-axis velocity rule of every moving object;
// the others point an object's velocity, acceleration and maximum velocity at a sprite, a point,
// the mouse or a touch. Templates over the engine types that provide what they touch (x, y,
// origin, facing, velocity, acceleration, maxVelocity, getScreenPosition(), screenX / screenY).
// Speeds are in pixels per second, MaxTime in milliseconds.
class KsVelocity : public platform::Object {
public:
    // Makes the static functions reachable by name; run once by the boot.
    static void registerClass();

    static double computeVelocity(double velocity, double acceleration, double drag, double max,
                                  double elapsed);

    template <typename Source, typename Dest>
    static void moveTowardsObject(const platform::Ref<Source>& source,
                                  const platform::Ref<Dest>& dest, double speed = 60,
                                  int maxTime = 0) {
        double x = KsMath::referenceX(dest), y = KsMath::referenceY(dest);
        moveAlong(source, headingTo(source, x, y), speed, maxTime, x, y);
    }
    // A weak target goes back to its pool at the end.
    template <typename Source>
    static void moveTowardsPoint(const platform::Ref<Source>& source,
                                 const platform::Ref<KsPoint>& target, double speed = 60,
                                 int maxTime = 0) {
        moveAlong(source, KsAngle::angleBetweenPoint(source, target), speed, maxTime, target->x,
                  target->y);
        target->putWeak();
    }
    template <typename Source>
    static void moveTowardsMouse(const platform::Ref<Source>& source, double speed = 60,
                                 int maxTime = 0) {
        auto mouse = KsEngineHooks::readMouse();
        moveAlong(source, KsAngle::angleBetweenMouse(source), speed, maxTime, mouse.screenX,
                  mouse.screenY);
    }
    template <typename Source, typename Touch>
    static void moveTowardsTouch(const platform::Ref<Source>& source,
                                 const platform::Ref<Touch>& touch, double speed = 60,
                                 int maxTime = 0) {
        moveAlong(source, KsAngle::angleBetweenTouch(source, touch), speed, maxTime, touch->screenX,
                  touch->screenY);
    }

    template <typename Source, typename Dest>
    static void accelerateTowardsObject(const platform::Ref<Source>& source,
                                        const platform::Ref<Dest>& dest, double acceleration,
                                        double maxSpeed) {
        accelerateFromAngle(source,
                            headingTo(source, KsMath::referenceX(dest), KsMath::referenceY(dest)),
                            acceleration, maxSpeed);
    }
    template <typename Source>
    static void accelerateTowardsPoint(const platform::Ref<Source>& source,
                                       const platform::Ref<KsPoint>& target, double acceleration,
                                       double maxSpeed) {
        accelerateFromAngle(source, KsAngle::angleBetweenPoint(source, target), acceleration,
                            maxSpeed);
        target->putWeak();
    }
    template <typename Source>
    static void accelerateTowardsMouse(const platform::Ref<Source>& source, double acceleration,
                                       double maxSpeed) {
        accelerateFromAngle(source, KsAngle::angleBetweenMouse(source), acceleration, maxSpeed);
    }
    template <typename Source, typename Touch>
    static void accelerateTowardsTouch(const platform::Ref<Source>& source,
                                       const platform::Ref<Touch>& touch, double acceleration,
                                       double maxSpeed) {
        accelerateFromAngle(source, KsAngle::angleBetweenTouch(source, touch), acceleration,
                            maxSpeed);
    }
    template <typename Source>
    static void accelerateFromAngle(const platform::Ref<Source>& source, double radians,
                                    double acceleration, double maxSpeed,
                                    bool resetVelocity = true) {
        double cos = std::cos(radians), sin = std::sin(radians);
        if (resetVelocity) source->velocity->set(0, 0);
        source->acceleration->set(cos * acceleration, sin * acceleration);
        source->maxVelocity->set(std::fabs(cos * maxSpeed), std::fabs(sin * maxSpeed));
    }

    // A pooled point holding the velocity for `angle` degrees; the caller puts it back.
    static platform::Ref<KsPoint> velocityFromAngle(double angle, double speed);
    template <typename Sprite>
    static platform::Ref<KsPoint> velocityFromFacing(const platform::Ref<Sprite>& parent,
                                                     double speed) {
        return velocityFromAngle(KsAngle::degreesForFacing(parent->facing), speed);
    }

private:
    template <typename Source>
    static double headingTo(const platform::Ref<Source>& source, double x, double y) {
        return std::atan2(y - KsMath::referenceY(source), x - KsMath::referenceX(source));
    }
    // Sets the velocity along `heading`; with a MaxTime the speed is chosen to arrive at
    // (targetX, targetY) in about that many milliseconds.
    template <typename Source>
    static void moveAlong(const platform::Ref<Source>& source, double heading, double speed,
                          int maxTime, double targetX, double targetY) {
        if (maxTime > 0) {
            double dx = targetX - KsMath::referenceX(source);
            double dy = targetY - KsMath::referenceY(source);
            int distance = platform::toInt(std::sqrt(dx * dx + dy * dy));
            speed = platform::toInt(distance / (maxTime / 1000.0));
        }
        source->velocity->set_x(std::cos(heading) * speed);
        source->velocity->set_y(std::sin(heading) * speed);
    }
};

}  // namespace kestrel
