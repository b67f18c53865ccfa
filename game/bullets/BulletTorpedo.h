#pragma once

#include "game/bullets/Bullet.h"

namespace bullets {

// The torpedo (weapon row 2): launched fast and rocking over the ship's deck (the air phase),
// then, from the first update in which it no longer overlaps the ship, straight and slower
// through the water.
class BulletTorpedo : public Bullet {
public:
    // Speed factor of the air phase.
    static constexpr double AIR_SPEED_FACTOR = 1.7;
    // Rocking of the air phase, degrees to either side.
    static constexpr double ROCK = 6;

    BulletTorpedo();
    void afterConstruct() override;

    // Makes the class known by name ("bullets.BulletTorpedo"); run once by the boot.
    static void registerClass();

    bool isAir = true;
    double saveAngle = 0;
    double saveVelocityX = 0;
    double saveVelocityY = 0;
    bool fired = false;

    void update(double elapsed) override;
    void fire(double x, double y, double angle, int weapon,
              const platform::Ref<kestrel::KsBasic>& source = nullptr) override;

    // Notify callback of the test against the ship; the test's result is what matters.
    virtual void collideShip(platform::Ref<kestrel::KsObject> torpedo,
                             platform::Ref<kestrel::KsObject> ship);

private:
    void enterWater();
};

}  // namespace bullets
