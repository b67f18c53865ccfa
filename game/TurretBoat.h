#pragma once

#include "engine/core/KsSprite.h"

// The gun on an enemy boat's deck: it only keeps pointing at the player's ship.
// Make it with platform::create<TurretBoat>().
class TurretBoat : public kestrel::KsSprite {
public:
    TurretBoat();
    void afterConstruct() override;

    // Makes the class known by name ("TurretBoat"); run once by the boot.
    static void registerClass();

    int timerFire = 0;
    int timerFireMax = 0;

    void update(double elapsed) override;
};
