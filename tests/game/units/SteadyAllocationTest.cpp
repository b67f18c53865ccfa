// Counts the heap allocations of the whole executable: kept to this one source file.
#include "bench/AllocationCounter.h"

#include <functional>
#include <vector>

#include "game/units/UnitsFixture.h"
#include "game/Boat.h"
#include "game/Plane.h"
#include "game/Sub.h"
#include "game/Splash.h"
#include "game/WreckSmoke.h"
#include "engine/display/particles/KsTypedEmitter.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/math/helpers/KsPointRangeBounds.h"

namespace unitstest {
namespace {

using platform::Ref;

class SteadyAllocation : public UnitsTest {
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

    // The frame each puff of `emitter` shows.
    static std::vector<int> puffFrames(const kestrel::KsTypedEmitter& emitter) {
        std::vector<int> frames;
        for (int i = 0; i < emitter.length; ++i)
            frames.push_back(
                emitter.members.get(i).as<kestrel::KsSprite>()->animation->get_frameIndex());
        return frames;
    }

    bool inEffectLayer(const kestrel::KsBasic* object) const {
        for (int i = 0; i < battle->fxGroup->length; ++i)
            if (battle->fxGroup->members.get(i).get() == object) return true;
        return false;
    }
};

// Every update a boat, a plane and a submarine test their bullets for hits: once warm, with
// bullets in flight and no hit, an update takes nothing from the heap (the hit callback is
// built once per unit, not bound again for every call).
TEST_F(SteadyAllocation, WarmUpdatesAmongBulletsAllocateNothing) {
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

// A wreck's smoke emitter, once dropped, serves the next wreck without touching the heap, and
// comes back as a new one would: the same settings, and puffs at the frames a new emitter would
// have drawn from the same random numbers, whatever its first life changed.
TEST_F(SteadyAllocation, ADroppedWreckSmokeServesTheNextWreckAsANewOneWould) {
    constexpr int SEED = 11;
    kestrel::KsG::random->set_initialSeed(SEED);
    auto smoke = WreckSmoke::make(30);
    const std::vector<int> newFrames = puffFrames(*smoke);
    ASSERT_EQ(newFrames.size(), 30u);

    // A life: larger puffs, a stream of them following a falling piece.
    smoke->scale->set(1.5, 1.5, 1.5, 1.5, 2, 2, 2, 2);
    smoke->start(false, 0.04, 0);
    for (int frame = 0; frame < 90; ++frame) {
        smoke->setPosition(200 + frame, 100 + 2 * frame);
        smoke->update(STEP);
    }
    ASSERT_GT(smoke->countLiving(), 0);
    const kestrel::KsTypedEmitter* first = smoke.get();
    WreckSmoke::drop(smoke);
    EXPECT_FALSE(smoke);
    EXPECT_FALSE(inEffectLayer(first));

    kestrel::KsG::random->set_initialSeed(SEED);
    const long before = benchalloc::allocations.load();
    auto next = WreckSmoke::make(30);
    EXPECT_EQ(benchalloc::allocations.load() - before, 0);
    ASSERT_EQ(next.get(), first);
    EXPECT_TRUE(inEffectLayer(first));
    EXPECT_EQ(puffFrames(*next), newFrames);
    EXPECT_FALSE(next->exists);
    EXPECT_TRUE(next->alive);
    EXPECT_EQ(next->x, 0);
    EXPECT_EQ(next->y, 0);
    EXPECT_EQ(next->_marker, 0);
    EXPECT_EQ(next->_quantity, 0);
    EXPECT_EQ(next->scale->start->min->x, 1);
    EXPECT_EQ(next->scale->end->max->y, 1);
    EXPECT_EQ(next->alpha->end->min, 0.3);
    for (int i = 0; i < next->length; ++i) {
        const auto& puff = next->members.get(i);
        EXPECT_FALSE(puff->exists) << "puff " << i;
        EXPECT_TRUE(puff->alive) << "puff " << i;
    }
}

// What a wreck's smoke or a splash's spray draws, frame after frame, is the same from an
// emitter kept from an ended one as from a new one, given the same random numbers.
TEST_F(SteadyAllocation, KeptEmittersDrawWhatNewOnesWouldHave) {
    struct Kind {
        const char* what;
        std::function<Ref<kestrel::KsTypedEmitter>()> make;
        std::function<void(Ref<kestrel::KsTypedEmitter>&)> drop;
    };
    Ref<Splash> splash;
    const std::vector<Kind> kinds = {
        {"wreck smoke",
         [] {
             auto smoke = WreckSmoke::make(40);
             smoke->scale->set(0.4, 0.4, 0.5, 0.5, 0.6, 0.6, 0.7, 0.7);
             smoke->start(false, 0.03, 0);
             return smoke;
         },
         [](Ref<kestrel::KsTypedEmitter>& smoke) { WreckSmoke::drop(smoke); }},
        {"splash spray",
         [&splash] {
             splash = platform::create<Splash>(100.0, 300.0, 5, 2.0);
             return splash->emitWater;
         },
         [&splash](Ref<kestrel::KsTypedEmitter>& spray) {
             splash->end();
             spray = nullptr;
         }},
    };
    // Whether each particle lives, and a live one's place, alpha, scale and frame, after every
    // update.
    const auto trace = [](kestrel::KsTypedEmitter& emitter) {
        std::vector<double> values;
        for (int frame = 0; frame < 120; ++frame) {
            emitter.setPosition(emitter.x + 1, emitter.y);
            emitter.update(STEP);
            for (int i = 0; i < emitter.length; ++i) {
                auto particle = emitter.members.get(i).as<kestrel::KsSprite>();
                values.push_back(particle->exists ? 1.0 : 0.0);
                // A dead particle is neither drawn nor moved: what its last life left is unseen.
                if (!particle->exists) continue;
                values.insert(values.end(),
                              {particle->x, particle->y, particle->alpha, particle->scale->x,
                               static_cast<double>(particle->animation->get_frameIndex())});
            }
        }
        return values;
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        kestrel::KsG::random->set_initialSeed(23);
        auto fresh = kind.make();
        const std::vector<double> fromNew = trace(*fresh);
        const kestrel::KsTypedEmitter* first = fresh.get();
        kind.drop(fresh);

        kestrel::KsG::random->set_initialSeed(23);
        auto kept = kind.make();
        ASSERT_EQ(kept.get(), first);
        EXPECT_EQ(trace(*kept), fromNew);
        kind.drop(kept);
    }
}

}  // namespace
}  // namespace unitstest
