/*
 * Builds a battle's 128 bullets once and lends them out. afterConstruct makes four pools and fills
 * each one, adding every bullet both to its pool and to the manager's own list. Targets test a
 * single pool, while the manager updates and draws all the bullets. fireBulletType takes the first
 * free bullet of a class from that list and fires it; destroy empties the pools before the group's
 * own teardown.
 */
#include "game/BulletManager.h"

#include "engine/display/addons/display/KsMouseSpring.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/math/KsMatrix.h"
#include "engine/system/KsSound.h"
#include "game/bullets/Bullet.h"
#include "game/bullets/BulletCannon.h"
#include "game/bullets/BulletGun.h"
#include "game/bullets/BulletTorpedo.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/runtime/ClassBuilder.h"

using platform::Ref;

BulletManager::BulletManager() : kestrel::KsTypedGroup<kestrel::KsBasic>(0) {}

void BulletManager::afterConstruct() {
    kestrel::KsTypedGroup<kestrel::KsBasic>::afterConstruct();
    bulletDCA = platform::create<Pool>();
    bulletCannon = platform::create<Pool>();
    bulletTorpedo = platform::create<Pool>();
    bulletEnemy = platform::create<Pool>();
    // The manager's own list keeps this order; the first-free search relies on it (anti-aircraft
    // shots take the pool planes test before the overflow pool).
    fillPool<bullets::BulletGun>(bulletDCA, DCA_COUNT);
    fillPool<bullets::BulletCannon>(bulletCannon, CANNON_COUNT);
    fillPool<bullets::BulletTorpedo>(bulletTorpedo, TORPEDO_COUNT);
    // BulletGun fills both the first and the last pool, so the 61st anti-aircraft bullet in flight
    // at once comes from bulletEnemy, which no plane tests.
    fillPool<bullets::BulletGun>(bulletEnemy, ENEMY_COUNT);
}

template <typename B>
void BulletManager::fillPool(const Ref<Pool>& pool, int count) {
    for (int i = 0; i < count; ++i) {
        Ref<B> bullet = platform::create<B>();
        pool->add(Ref<bullets::Bullet>(bullet));
        // Added to the manager too, so one group update moves every bullet, whichever pool holds
        // it.
        add(bullet);
    }
}

void BulletManager::fireBulletType(double x, double y, const platform::ClassInfo* bulletClass,
                                   double angle, int weapon, const Ref<kestrel::KsBasic>& source) {
    // The cast also yields null when the found object is not a Bullet, and that shot is dropped as
    // well.
    Ref<bullets::Bullet> bullet = getFirstAvailable(bulletClass).as<bullets::Bullet>();
    if (!bullet) return;
    bullet->fire(x, y, angle, weapon, source);
}

void BulletManager::destroy() {
    // The pools share the manager's bullets; the manager's own destroy ends each bullet once.
    for (Ref<Pool>* pool : {&bulletDCA, &bulletCannon, &bulletTorpedo, &bulletEnemy}) {
        if (*pool) (*pool)->clear();
        *pool = nullptr;
    }
    kestrel::KsTypedGroup<kestrel::KsBasic>::destroy();
}

void BulletManager::registerClass() {
    platform::ClassInfo::define<BulletManager>("BulletManager")
        .parent<kestrel::KsTypedGroup<kestrel::KsBasic>>()
        .field("bulletDCA", &BulletManager::bulletDCA)
        .field("bulletCannon", &BulletManager::bulletCannon)
        .field("bulletTorpedo", &BulletManager::bulletTorpedo)
        .field("bulletEnemy", &BulletManager::bulletEnemy)
        .method("fireBulletType", &BulletManager::fireBulletType, {platform::Dynamic()});
}
