/*
 * Checks the bullet manager's fixed pools in the battle the fixture builds: four pools laid end to
 * end over the manager's one list of 128 members, each member starting out of play. Shots go
 * through fireBulletType, and tests read the result as a pool's in-flight count.
 */
#include "game/units/UnitsFixture.h"
#include "game/bullets/BulletCannon.h"
#include "game/bullets/BulletGun.h"
#include "game/bullets/BulletTorpedo.h"

namespace unitstest {
namespace {

using platform::ClassInfo;
using platform::Ref;

class BulletManagerTest : public UnitsTest {
protected:
    // Fires `times` shots of one class and weapon number from one point at angle 0, with no update
    // between them.
    void fire(const ClassInfo* bulletClass, int weapon, int times) {
        for (int i = 0; i < times; ++i) {
            battle->bulletManager->fireBulletType(300, 250, bulletClass, 0, weapon);
        }
    }
};

TEST_F(BulletManagerTest, PoolsShareTheManagersListInOrder) {
    const auto& manager = battle->bulletManager;
    ASSERT_EQ(manager->length, 128);
    struct Case {
        const Ref<BulletManager::Pool>& pool;
        int first;
        int size;
        const ClassInfo* cls;
    };
    // Offsets follow from the sizes laid end to end: 0+60 = 60, 60+8 = 68, 68+10 = 78, and 78+50 =
    // 128 fills the list. The enemy pool holds the same gun class as the anti-aircraft one.
    const Case cases[] = {
        {manager->bulletDCA, 0, 60, ClassInfo::of<bullets::BulletGun>()},
        {manager->bulletCannon, 60, 8, ClassInfo::of<bullets::BulletCannon>()},
        {manager->bulletTorpedo, 68, 10, ClassInfo::of<bullets::BulletTorpedo>()},
        {manager->bulletEnemy, 78, 50, ClassInfo::of<bullets::BulletGun>()},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.pool->length, c.size);
        for (int i = 0; i < c.size; ++i) {
            auto bullet = c.pool->member(i);
            // A pool's member i must be the very object at its offset in the manager's list,
            // compared by pointer.
            EXPECT_EQ(manager->members.get(c.first + i).get(), bullet.get());
            EXPECT_EQ(ClassInfo::of(*bullet), c.cls);
            EXPECT_FALSE(bullet->exists) << "starts pooled";
        }
    }
}

TEST_F(BulletManagerTest, AFullPoolRefusesTheShot) {
    struct Case {
        const ClassInfo* cls;
        int weapon;
        const Ref<BulletManager::Pool>& pool;
        int size;
    };
    const Case cases[] = {
        {ClassInfo::of<bullets::BulletCannon>(), 1, battle->bulletManager->bulletCannon, 8},
        {ClassInfo::of<bullets::BulletTorpedo>(), 2, battle->bulletManager->bulletTorpedo, 10},
    };
    for (const Case& c : cases) {
        // Three shots more than the pool holds: 8+3 = 11 cannon shots still leave 8 in flight.
        fire(c.cls, c.weapon, c.size + 3);
        EXPECT_EQ(inFlight(c.pool), c.size);
    }
    EXPECT_EQ(battle->bulletManager->length, 128) << "pools never grow";
}

TEST_F(BulletManagerTest, AntiAircraftOverflowComesFromTheEnemyPool) {
    // The first 60 gun shots fill the anti-aircraft pool, and the 61st is taken from the enemy
    // pool.
    fire(ClassInfo::of<bullets::BulletGun>(), 0, 61);
    EXPECT_EQ(inFlight(battle->bulletManager->bulletDCA), 60);
    EXPECT_EQ(inFlight(battle->bulletManager->bulletEnemy), 1);
}

TEST_F(BulletManagerTest, AnEndedBulletIsTheNextOneFired) {
    const auto& pool = battle->bulletManager->bulletCannon;
    fire(ClassInfo::of<bullets::BulletCannon>(), 1, 3);
    auto second = pool->member(1);
    // Ending member 1 of three in flight frees it; if the next shot took member 3 instead, the
    // count would still be 3 but `second` would stay ended.
    second->end();
    fire(ClassInfo::of<bullets::BulletCannon>(), 1, 1);
    EXPECT_TRUE(second->exists) << "reused, not a new bullet";
    EXPECT_EQ(inFlight(pool), 3);
}

}  // namespace
}  // namespace unitstest
