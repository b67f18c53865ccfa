#pragma once

#include "engine/core/KsSprite.h"
#include "platform/runtime/Ref.h"

namespace platform {
class ClassInfo;
}
namespace kestrel {
class KsPoint;
}

// One deck gun of the player's battleship. Every update it reads the mouse on its own, turns
// toward its goal by its own rule and asks the battle's bullet manager for a projectile when a
// shot is due. Type 0 is an anti-aircraft gun (follows the pointer while no button is held),
// type 1 a cannon (one shot per left click, once turned to the clicked bearing), type 2 the
// torpedo launcher (fires while the right button is held).
//
// Make turrets with platform::create<Turret>(type): the picture is loaded in the set-up step.
class Turret : public kestrel::KsSprite {
public:
    static constexpr int ANTI_AIRCRAFT = 0;
    static constexpr int CANNON = 1;
    static constexpr int TORPEDO = 2;
    // The ID the battle gives its second cannon, which fires a quarter second late.
    static constexpr int DELAYED_CANNON_ID = 2;

    explicit Turret(int type = 0);
    void afterConstruct() override;

    // Makes the class known by name ("Turret"); run once by the boot.
    static void registerClass();

    // The input rule of the type holds in this update.
    bool on = false;
    // Reload count in updates; a shot is possible at 0 or below.
    int timerFire = 0;
    // Reload length in updates, from the weapon table.
    int timerFireMax = 0;
    bool isFiring = false;
    // The bearing to reach, in degrees.
    double angleGoal = 0;
    int type = 0;
    int decay = 0;
    // Bearing from the turret to the pointer in this update, in 0..360 (360 excluded).
    double angle360 = 0;
    // The angle the sprite takes at the end of this update.
    double angleTemp = 0;
    // Largest turn per update, in degrees.
    double speedTurn = 2;
    // Not at the goal at the start of this update (cannon and launcher).
    bool isMoving = false;
    // A shot is pending until it is fired.
    bool memShot = false;
    // The turret's own x and y, the origin of the bearing.
    platform::Ref<kestrel::KsPoint> position;

    void update(double elapsed) override;
    void destroy() override;

    virtual void tryFire();
    virtual void checkInput();
    virtual void fire();
    virtual void stopFire();

private:
    void turnTowardGoal();
    void normaliseAngle();
    void fireCannon();
    void fireDelayedCannon();
    void shoot(double x, double y, double angle, const platform::ClassInfo* bulletClass);
};
