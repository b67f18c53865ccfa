#pragma once

#include "engine/core/group/KsTypedGroup.h"
#include "platform/runtime/Ref.h"

namespace platform {
class ClassInfo;
}
namespace bullets {
class Bullet;
}

// Owns every projectile of a battle in fixed pools made once, updates and draws them as one
// layer, exposes one group per pool for the targets' hit tests and hands out a free bullet for
// each shot. Nothing is allocated during the battle: a shot reuses a pooled bullet or is lost.
//
// Make it with platform::create<BulletManager>(): the pools are filled in the set-up step.
class BulletManager : public kestrel::KsTypedGroup<kestrel::KsBasic> {
public:
    using Pool = kestrel::KsTypedGroup<bullets::Bullet>;

    static constexpr int DCA_COUNT = 60;
    static constexpr int CANNON_COUNT = 8;
    static constexpr int TORPEDO_COUNT = 10;
    static constexpr int ENEMY_COUNT = 50;

    BulletManager();
    void afterConstruct() override;

    // Makes the class known by name ("BulletManager"); run once by the boot.
    static void registerClass();

    // Anti-aircraft bullets, tested by planes.
    platform::Ref<Pool> bulletDCA;
    // Cannon shells, tested by boats.
    platform::Ref<Pool> bulletCannon;
    // Torpedoes, tested by submarines.
    platform::Ref<Pool> bulletTorpedo;
    // Overflow anti-aircraft bullets; no target tests them.
    platform::Ref<Pool> bulletEnemy;

    void destroy() override;

    // Fires the first pooled bullet of the class in the manager's list order; does nothing when
    // every bullet of the class is in flight.
    virtual void fireBulletType(double x, double y, const platform::ClassInfo* bulletClass,
                                double angle, int weapon,
                                const platform::Ref<kestrel::KsBasic>& source = nullptr);

private:
    template <typename B>
    void fillPool(const platform::Ref<Pool>& pool, int count);
};
