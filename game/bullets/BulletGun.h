#pragma once

#include "game/bullets/Bullet.h"

namespace bullets {

// The anti-aircraft bullet (weapon row 0).
class BulletGun : public Bullet {
public:
    BulletGun();
    void afterConstruct() override;

    // Makes the class known by name ("bullets.BulletGun"); run once by the boot.
    static void registerClass();
};

}  // namespace bullets
