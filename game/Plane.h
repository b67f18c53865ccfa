#pragma once

#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "platform/runtime/Ref.h"

// The enemy aircraft: crosses the screen at a constant step, swoops up and down on the tween
// service, turns back outside the screen at a new height, and never leaves by itself. One
// anti-aircraft bullet destroys it (1 point).
//
// Make it with platform::create<Plane>(); the spawner places it and calls go().
class Plane : public kestrel::KsSprite {
public:
    static constexpr int SCORE = 1;

    Plane();
    void afterConstruct() override;

    // Makes the class known by name ("Plane"); run once by the boot.
    static void registerClass();

    // Pixels per engine update.
    double speed = 0;
    int pv = 1;
    // Flying to the right.
    bool inverted = false;

    void update(double elapsed) override;

    virtual void go();
    virtual void endDir(int dy);
    virtual void changeDir(int dy);
    virtual void loop();
    virtual void collideBulletDCA(platform::Ref<kestrel::KsObject> plane,
                                  platform::Ref<kestrel::KsObject> bullet);
    virtual void collideBulletCannon(platform::Ref<kestrel::KsObject> plane,
                                     platform::Ref<kestrel::KsObject> bullet);
    virtual void end();

private:
    void explode();
    void throwShards();
    void maybeDropWreck();

    // Built once and kept: a bound method does not fit a callback's inline storage, so
    // binding it again for every update's overlap call would allocate every frame.
    const kestrel::KsG::NotifyCallback& bulletHitCallback();
    kestrel::KsG::NotifyCallback _bulletHit;
};
