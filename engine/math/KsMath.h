#pragma once

#include <cmath>
#include <optional>

#include "engine/math/KsEngineHooks.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

class KsPoint;
class KsRect;

// The engine's numeric constants and small static functions: rounding, clamping, range tests,
// interpolation, point-in-rectangle tests and distances. The sprite, touch and rectangle-typed
// functions are templates over the engine types that provide the members they read (a sprite's
// x, y and origin; a pointer's screenX and screenY), so they work with any such type.
class KsMath : public platform::Object {
public:
    // Makes the static functions reachable by name; run once by the boot.
    static void registerClass();

    static constexpr double MIN_VALUE_FLOAT = 4.9406564584124654e-324;
    static constexpr double MAX_VALUE_FLOAT = 1.79e+308;
    static constexpr int MIN_VALUE_INT = -2147483647;
    static constexpr int MAX_VALUE_INT = 2147483647;
    static constexpr double SQUARE_ROOT_OF_TWO = 1.41421356237;
    static constexpr double EPSILON = 0.0000001;

    // Rounds half up at `precision` decimals. Values whose scaled form leaves the 32-bit range are
    // rounded in double precision instead of wrapping (so large numbers never turn negative).
    static double roundDecimal(double value, int precision);
    static double bound(double value, std::optional<double> min = std::nullopt,
                        std::optional<double> max = std::nullopt);
    static double lerp(double a, double b, double ratio) { return a + ratio * (b - a); }
    static bool inBounds(double value, std::optional<double> min, std::optional<double> max);
    static bool isOdd(double n) { return (platform::toInt(n) & 1) == 1; }
    static bool isEven(double n) { return (platform::toInt(n) & 1) == 0; }
    static int numericComparison(double num1, double num2);

    static bool pointInCoordinates(double pointX, double pointY, double rectX, double rectY,
                                   double rectWidth, double rectHeight);
    static bool pointInKsRect(double pointX, double pointY, const platform::Ref<KsRect>& rect);
    static bool pointInRectangle(double pointX, double pointY,
                                 const platform::Ref<platform::Rectangle>& rect);
    static bool mouseInKsRect(bool useWorldCoords, const platform::Ref<KsRect>& rect);

    static int maxAdd(int value, int amount, int max, int min = 0);
    // value + amount wrapped into [0, max); a max of 0 or less gives 0.
    static int wrapValue(int value, int amount, int max);
    static double dotProduct(double ax, double ay, double bx, double by) {
        return ax * bx + ay * by;
    }
    static double vectorLength(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
    // Both points go back to their pool when weak.
    static double getDistance(const platform::Ref<KsPoint>& point1,
                              const platform::Ref<KsPoint>& point2);

    template <typename SpriteA, typename SpriteB>
    static int distanceBetween(const platform::Ref<SpriteA>& spriteA,
                               const platform::Ref<SpriteB>& spriteB) {
        return distanceFrom(spriteA, referenceX(spriteB), referenceY(spriteB));
    }
    template <typename SpriteA, typename SpriteB>
    static bool isDistanceWithin(const platform::Ref<SpriteA>& spriteA,
                                 const platform::Ref<SpriteB>& spriteB, double distance,
                                 bool includeEqual = false) {
        return isWithin(spriteA, referenceX(spriteB), referenceY(spriteB), distance, includeEqual);
    }
    template <typename Sprite>
    static int distanceToPoint(const platform::Ref<Sprite>& sprite,
                               const platform::Ref<KsPoint>& target) {
        int d = distanceFrom(sprite, pointX(target), pointY(target));
        releaseWeak(target);
        return d;
    }
    template <typename Sprite>
    static bool isDistanceToPointWithin(const platform::Ref<Sprite>& sprite,
                                        const platform::Ref<KsPoint>& target, double distance,
                                        bool includeEqual = false) {
        bool within = isWithin(sprite, pointX(target), pointY(target), distance, includeEqual);
        releaseWeak(target);
        return within;
    }
    // The mouse and touch distances compare the sprite's world position with a screen position.
    template <typename Sprite>
    static int distanceToMouse(const platform::Ref<Sprite>& sprite) {
        auto mouse = KsEngineHooks::readMouse();
        return distanceFrom(sprite, mouse.screenX, mouse.screenY);
    }
    template <typename Sprite>
    static bool isDistanceToMouseWithin(const platform::Ref<Sprite>& sprite, double distance,
                                        bool includeEqual = false) {
        auto mouse = KsEngineHooks::readMouse();
        return isWithin(sprite, mouse.screenX, mouse.screenY, distance, includeEqual);
    }
    template <typename Sprite, typename Touch>
    static int distanceToTouch(const platform::Ref<Sprite>& sprite,
                               const platform::Ref<Touch>& touch) {
        return distanceFrom(sprite, touch->screenX, touch->screenY);
    }
    template <typename Sprite, typename Touch>
    static bool isDistanceToTouchWithin(const platform::Ref<Sprite>& sprite,
                                        const platform::Ref<Touch>& touch, double distance,
                                        bool includeEqual = false) {
        return isWithin(sprite, touch->screenX, touch->screenY, distance, includeEqual);
    }

    // Characters after the first "." of the number's ten-digit text form.
    static int getDecimals(double n);
    static bool equal(double aValueA, double aValueB, double aDiff = EPSILON) {
        return std::fabs(aValueA - aValueB) <= aDiff;
    }
    static int signOf(double n) { return n < 0 ? -1 : 1; }
    static bool sameSign(double a, double b) { return signOf(a) == signOf(b); }
    static double sinh(double n) { return (std::exp(n) - std::exp(-n)) * 0.5; }

    // A sprite's reference point: its world position plus its origin.
    template <typename Sprite>
    static double referenceX(const platform::Ref<Sprite>& sprite) {
        return sprite->x + sprite->origin->x;
    }
    template <typename Sprite>
    static double referenceY(const platform::Ref<Sprite>& sprite) {
        return sprite->y + sprite->origin->y;
    }

private:
    static double pointX(const platform::Ref<KsPoint>& point);
    static double pointY(const platform::Ref<KsPoint>& point);
    static void releaseWeak(const platform::Ref<KsPoint>& point);

    template <typename Sprite>
    static int distanceFrom(const platform::Ref<Sprite>& sprite, double x, double y) {
        double dx = referenceX(sprite) - x;
        double dy = referenceY(sprite) - y;
        return platform::toInt(std::sqrt(dx * dx + dy * dy));
    }
    template <typename Sprite>
    static bool isWithin(const platform::Ref<Sprite>& sprite, double x, double y, double distance,
                         bool includeEqual) {
        double dx = referenceX(sprite) - x;
        double dy = referenceY(sprite) - y;
        double squared = dx * dx + dy * dy;
        double limit = distance * distance;
        return includeEqual ? squared <= limit : squared < limit;
    }
};

}  // namespace kestrel
