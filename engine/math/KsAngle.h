#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/math/KsEngineHooks.h"
#include "engine/math/KsMath.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// Static angle functions. Angles follow screen coordinates: 0 along +x, growing toward +y
// (clockwise as seen); atan2-based results lie in [-pi, pi]. The sprite- and object-typed
// functions are templates over the engine types that provide what they read (x, y, origin,
// facing, getScreenPosition(), a pointer's screenX / screenY).
class KsAngle : public platform::Object {
public:
    // Makes the static functions reachable by name; run once by the boot.
    static void registerClass();

    static constexpr double PI = std::numbers::pi;

    static inline std::vector<double> cosTable;
    static inline std::vector<double> sinTable;

    static double get_TO_DEG() { return 180 / PI; }
    static double get_TO_RAD() { return PI / 180; }

    // Refills the tables by incremental rotation (each entry holds the value after its step).
    static void sinCosGenerator(int length, double sinAmplitude = 1, double cosAmplitude = 1,
                                double frequency = 1);
    // Above 180 becomes -180 and below -180 becomes 180; no remainder is taken.
    static double wrapAngle(double angle);
    static double angleLimit(double angle, double min, double max);
    static double asDegrees(double radians) { return radians * (180 / PI); }
    static double asRadians(double degrees) { return degrees * (PI / 180); }

    template <typename SpriteA, typename SpriteB>
    static double angleBetween(const platform::Ref<SpriteA>& spriteA,
                               const platform::Ref<SpriteB>& spriteB, bool asDegrees = false) {
        return heading(KsMath::referenceY(spriteB) - KsMath::referenceY(spriteA),
                       KsMath::referenceX(spriteB) - KsMath::referenceX(spriteA), asDegrees);
    }
    // The target point is not given back to its pool.
    template <typename Sprite>
    static double angleBetweenPoint(const platform::Ref<Sprite>& sprite,
                                    const platform::Ref<KsPoint>& target, bool asDegrees = false) {
        return heading(target->y - KsMath::referenceY(sprite),
                       target->x - KsMath::referenceX(sprite), asDegrees);
    }
    // From the object's screen position to the mouse's; 0 for a null object.
    template <typename Obj>
    static double angleBetweenMouse(const platform::Ref<Obj>& object, bool asDegrees = false) {
        if (!object) return 0;
        auto mouse = KsEngineHooks::readMouse();
        return headingFromScreen(object, mouse.screenX, mouse.screenY, asDegrees);
    }
    template <typename Obj, typename Touch>
    static double angleBetweenTouch(const platform::Ref<Obj>& object,
                                    const platform::Ref<Touch>& touch, bool asDegrees = false) {
        return headingFromScreen(object, touch->screenX, touch->screenY, asDegrees);
    }
    template <typename Sprite>
    static double angleFromFacing(const platform::Ref<Sprite>& sprite, bool asDegrees = false) {
        double degrees = degreesForFacing(sprite->facing);
        return asDegrees ? degrees : degrees * (PI / 180);
    }
    // The degrees of a facing made of the direction flags (LEFT 0x0001, RIGHT 0x0010, UP 0x0100,
    // DOWN 0x1000); any other value gives 0.
    static double degreesForFacing(int facing);

    // (Radius, Angle in degrees) as x and y, in `point` or a point from the pool.
    static platform::Ref<KsPoint> getCartesianCoords(double radius, double angle,
                                                     platform::Ref<KsPoint> point = nullptr);
    // x = radius, y = angle in degrees.
    static platform::Ref<KsPoint> getPolarCoords(double x, double y,
                                                 platform::Ref<KsPoint> point = nullptr);

private:
    static double heading(double dy, double dx, bool asDegrees) {
        double radians = std::atan2(dy, dx);
        return asDegrees ? radians * (180 / PI) : radians;
    }
    // The screen position taken here stays out of the pool, as its callers expect.
    template <typename Obj>
    static double headingFromScreen(const platform::Ref<Obj>& object, double screenX,
                                    double screenY, bool asDegrees) {
        auto position = object->getScreenPosition();
        return heading(screenY - position->y, screenX - position->x, asDegrees);
    }
};

}  // namespace kestrel
