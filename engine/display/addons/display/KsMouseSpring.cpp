/*
 * Moves its sprite toward the pointer each update as a damped spring. The gap from the sprite's
 * spring point to the pointer, times tension, is added to the velocity, gravity is added
 * vertically, friction scales both components, and the sprite moves by the result. reset zeroes
 * all of this state.
 */
#include "engine/display/addons/display/KsMouseSpring.h"

#include "engine/core/KsG.h"
#include "engine/display/addons/display/KsExtendedSprite.h"
#include "engine/input/mouse/KsMouse.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

KsMouseSpring::KsMouseSpring(KsExtendedSprite* Sprite, bool RetainVelocity, double Tension,
                             double Friction, double Gravity)
    : sprite(Sprite),
      tension(Tension),
      friction(Friction),
      gravity(Gravity),
      _retainVelocity(RetainVelocity) {}

void KsMouseSpring::update(double /*elapsed*/) {
    // Nothing moves without a sprite (destroy cuts it) or without a mouse.
    if (!sprite || !KsG::mouse) return;
    _dx = KsG::mouse->x - sprite->get_springX();
    _dy = KsG::mouse->y - sprite->get_springY();
    _ax = _dx * tension;
    _ay = _dy * tension;
    _vx += _ax;
    _vy += _ay;
    _vy += gravity;
    _vx *= friction;
    // Example from rest: gap 100, tension 0.1 and friction 0.95 give acceleration 10 and velocity
    // 10, then 9.5, so the sprite moves 9.5.
    _vy *= friction;
    sprite->set_x(sprite->x + _vx);
    sprite->set_y(sprite->y + _vy);
}

void KsMouseSpring::reset() {
    _vx = _vy = 0;
    _dx = _dy = 0;
    _ax = _ay = 0;
}

void KsMouseSpring::registerClass() {
    platform::ClassInfo::define<KsMouseSpring>("kestrel.addons.display.KsMouseSpring")
        .field("tension", &KsMouseSpring::tension)
        .field("friction", &KsMouseSpring::friction)
        .field("gravity", &KsMouseSpring::gravity)
        .field("_retainVelocity", &KsMouseSpring::_retainVelocity)
        .field("_vx", &KsMouseSpring::_vx)
        .field("_vy", &KsMouseSpring::_vy)
        .field("_dx", &KsMouseSpring::_dx)
        .field("_dy", &KsMouseSpring::_dy)
        .field("_ax", &KsMouseSpring::_ax)
        .field("_ay", &KsMouseSpring::_ay)
        .method("update", &KsMouseSpring::update)
        .method("reset", &KsMouseSpring::reset)
        .noFactory();
}

}  // namespace kestrel
