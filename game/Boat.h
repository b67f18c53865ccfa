#pragma once

#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "platform/runtime/Ref.h"

class TurretBoat;

// The enemy patrol boat: sails along one spawn row across the screen, bobbing, with a deck
// turret aimed at the ship. Two cannon shells sink it (15 points); sunk or sailed out, it ends
// with debris, an explosion, shards, a splash and a strong shake, and frees its row.
//
// Make it with platform::create<Boat>(inverted); the spawner sets y, x and row, adds it to its
// row's layer and calls go().
class Boat : public kestrel::KsSprite {
public:
    static constexpr int HIT_POINTS = 20;
    static constexpr int SHELL_DAMAGE = 10;
    static constexpr int SCORE = 15;

    explicit Boat(bool inverted = false);
    void afterConstruct() override;

    // Makes the class known by name ("Boat"); run once by the boot.
    static void registerClass();

    // Pixels per engine update.
    double speed = 0;
    platform::Ref<TurretBoat> turret;
    // Hit points.
    int pv = HIT_POINTS;
    // Sails to the right (entered from the left edge).
    bool inverted = false;
    // Index of its spawn row in the battle's boat rows.
    int row = 0;

    void update(double elapsed) override;
    void destroy() override;

    virtual void go();
    virtual void collideBulletDCA(platform::Ref<kestrel::KsObject> boat,
                                  platform::Ref<kestrel::KsObject> bullet);
    virtual void collideBulletCannon(platform::Ref<kestrel::KsObject> boat,
                                     platform::Ref<kestrel::KsObject> bullet);
    virtual void end();
    virtual void doSplash();

private:
    // A hit of `damage` by a live bullet on a boat still afloat; scores and sounds only when
    // `scores` is set. False when the hit does not count (the bullet flies on).
    bool takeHit(const platform::Ref<kestrel::KsObject>& bullet, int damage, bool scores);
    void placeTurret();
    void explode();
    void throwShards(int count, bool intoHalo, double firstDelay);

    // Built once and kept: a bound method does not fit a callback's inline storage, so
    // binding it again for every update's overlap call would allocate every frame.
    const kestrel::KsG::NotifyCallback& bulletHitCallback();
    kestrel::KsG::NotifyCallback _bulletHit;
};
