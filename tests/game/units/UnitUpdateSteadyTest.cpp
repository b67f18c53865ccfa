// Counts the heap allocations of the whole executable: kept to this one source file.
#include "bench/AllocationCounter.h"

#include "game/units/UnitsFixture.h"
#include "game/Boat.h"
#include "game/Plane.h"
#include "game/Sub.h"

namespace unitstest {
namespace {

using platform::Ref;

class UnitUpdateSteady : public UnitsTest {
protected:
    // Puts `count` bullets of `pool` in flight, far from every unit under test.
    static void flyFarAway(const Ref<BulletManager::Pool>& pool, int count) {
        for (int i = 0; i < count; ++i) {
            auto bullet = pool->member(i);
            bullet->set_x(600 - 12.0 * i);
            bullet->set_y(20);
            bullet->set_exists(true);
        }
    }
};

// Every update a boat, a plane and a submarine test their bullets for hits: once warm, with
// bullets in flight and no hit, an update takes nothing from the heap (the hit callback is
// built once per unit, not bound again for every call).
TEST_F(UnitUpdateSteady, WarmUpdatesAmongBulletsAllocateNothing) {
    const auto& bullets = *battle->bulletManager;
    flyFarAway(bullets.bulletCannon, 4);
    flyFarAway(bullets.bulletDCA, 4);
    flyFarAway(bullets.bulletTorpedo, 4);

    auto boat = platform::create<Boat>(true);
    boat->set_x(100);
    boat->set_y(battle->rowBoat[5].y);
    boat->row = 5;
    battle->zGroups[5]->add(boat);
    auto plane = platform::create<Plane>();
    plane->set_x(300);
    plane->set_y(200);
    battle->planeGroup->add(plane);
    auto sub = platform::create<Sub>(true);
    sub->set_x(100);
    sub->set_y(400);
    const std::vector<Ref<kestrel::KsSprite>> units = {boat, plane, sub};
    for (const auto& unit : units) unit->update(STEP);  // warm

    const long before = benchalloc::allocations.load();
    for (int frame = 0; frame < 10; ++frame)
        for (const auto& unit : units) unit->update(STEP);
    EXPECT_EQ(benchalloc::allocations.load() - before, 0);

    // They lived through it, moving, and the bullets flew on.
    for (const auto& unit : units) EXPECT_TRUE(unit->exists);
    EXPECT_GT(boat->x, 100);
    EXPECT_EQ(inFlight(bullets.bulletDCA), 4);
    EXPECT_EQ(G::score, 0);
}

}  // namespace
}  // namespace unitstest
