#pragma once

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsExtendedSprite;

// Pulls an extended sprite toward the mouse pointer like a damped spring. It advances by the
// same amount every update, whatever the elapsed time.
class KsMouseSpring : public platform::Object {
public:
    // The sprite is the spring's owner (it holds the spring): kept as a plain back pointer.
    explicit KsMouseSpring(KsExtendedSprite* Sprite, bool RetainVelocity = false,
                           double Tension = 0.1, double Friction = 0.95, double Gravity = 0);

    // Makes the class known by name ("kestrel.addons.display.KsMouseSpring"); run by the boot.
    static void registerClass();

    KsExtendedSprite* sprite = nullptr;
    // Spring constant.
    double tension = 0.1;
    // Velocity kept per update.
    double friction = 0.95;
    // Added to the vertical velocity every update.
    double gravity = 0;
    // Stored only; nothing reads it.
    bool _retainVelocity = false;
    // Spring velocity, pixels per update.
    double _vx = 0;
    double _vy = 0;
    // Last distance from the spring point to the pointer.
    double _dx = 0;
    double _dy = 0;
    // Last acceleration.
    double _ax = 0;
    double _ay = 0;

    virtual void update(double elapsed);
    virtual void reset();
};

}  // namespace kestrel
