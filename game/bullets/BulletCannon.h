#pragma once

#include "game/bullets/Bullet.h"

namespace bullets {

// The cannon shell (weapon row 1).
class BulletCannon : public Bullet {
public:
    BulletCannon();
    void afterConstruct() override;

    // Makes the class known by name ("bullets.BulletCannon"); run once by the boot.
    static void registerClass();
};

}  // namespace bullets
