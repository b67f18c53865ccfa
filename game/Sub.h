#pragma once

#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "platform/runtime/Ref.h"

namespace kestrel {
class KsObject;
}  // namespace kestrel

// The enemy submarine: runs slowly along one submarine row, below every other layer, and is hit
// by torpedoes only. One torpedo destroys it (25 points, "explosub", a large splash); one that
// leaves the screen just frees its row.
//
// Make with platform::create<Sub>(inverted): the graphic is loaded in afterConstruct.
class Sub : public kestrel::KsSprite {
public:
    explicit Sub(bool inverted = false);
    void afterConstruct() override;

    // Makes the class known by name ("Sub"); run by the boot.
    static void registerClass();

    // Pixels per engine update.
    double speed = 0;
    // Hit points.
    int pv = 10;
    // Running to the right (entered from the left edge).
    bool inverted = false;
    // Index of its row in the battle's rowSub, set by the spawner.
    int row = 0;

    // Called by the spawner once the submarine is placed; nothing to start.
    virtual void go();
    virtual void collideBulletDCA(const platform::Ref<kestrel::KsObject>& sub,
                                  const platform::Ref<kestrel::KsObject>& bullet);
    virtual void collideBulletCannon(const platform::Ref<kestrel::KsObject>& sub,
                                     const platform::Ref<kestrel::KsObject>& bullet);
    virtual void explode();
    // Removes the submarine from its layer and frees its row.
    virtual void end();

    void update(double elapsed) override;

private:
    // A target is destroyed at most once: hits on a wreck or a removed submarine are ignored.
    bool canBeHit() const;

    // Built once and kept: a bound method does not fit a callback's inline storage, so
    // binding it again for every update's overlap call would allocate every frame.
    const kestrel::KsG::NotifyCallback& bulletHitCallback();
    kestrel::KsG::NotifyCallback _bulletHit;
};
