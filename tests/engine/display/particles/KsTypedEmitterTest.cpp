/*
 * Tests the typed emitter, which launches particles from its group either all at once (an
 * explosion) or one per frequency period (a stream). The fixture's emitter() and living() helpers
 * build emitters and count living particles. CountedParticle, registered once under its own class
 * name, replaces the particle class so a test can bound how many launches one update makes. Other
 * tests trace launch counts and member reuse, the order in which every property is drawn from
 * KsG::random, launch modes, focusing, flag copying and shutdown.
 */
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "ParticleWorld.h"
#include "engine/core/KsObject.h"
#include "engine/display/particles/KsEmitterMode.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"

namespace particletest {
namespace {

using kestrel::KsParticle;
using kestrel::KsTypedEmitter;

// A particle that counts the launches of every emitter, and fails past a bound: a launch loop
// without end fails the test instead of hanging it.
class CountedParticle : public KsParticle {
public:
    // Shared by every emitter and set back to 0 by hand before each case that reads it.
    static inline int launches = 0;
    void onEmit() override {
        KsParticle::onEmit();
        if (++launches > 20000) throw std::runtime_error("launches without end");
    }
};

const platform::ClassInfo* countedParticleClass() {
    // The static local runs the registration once, so repeated calls return the same class info
    // without defining the class twice.
    static const platform::ClassInfo* registered = [] {
        platform::ClassInfo::define<CountedParticle>("test.particles.CountedParticle")
            .parent<KsParticle>();
        return platform::ClassInfo::of<CountedParticle>();
    }();
    return registered;
}

class KsTypedEmitterTest : public ParticleWorld {
protected:
    static Ref<KsParticle> particleAt(KsTypedEmitter& group, int index) {
        return group.member(index).as<KsParticle>();
    }
    // An emitter capped at one particle: every launch reuses it.
    static Ref<KsTypedEmitter> single() { return emitter(1, 1); }
};

TEST_F(KsTypedEmitterTest, IsInertUntilStarted) {
    auto made = emitter(5);
    EXPECT_FALSE(made->exists);
    made->update(1);
    EXPECT_EQ(living(*made), 0);
}

TEST_F(KsTypedEmitterTest, ExplosionLaunchesTheGroupOnceThenKillsItselfAfterTheLongestLifespan) {
    auto made = emitter(50);
    made->start();
    made->update(1);
    // One update of a started explosion must launch all 50 members and turn emitting off.
    EXPECT_EQ(living(*made), 50);
    EXPECT_FALSE(made->emitting);
    for (int i = 0; i < 3; ++i) made->update(1);  // 3 s after the explosion: not yet more than 3
    EXPECT_TRUE(made->exists);
    // Only once more than 3 s have passed does the emitter kill itself and every particle.
    made->update(1);
    EXPECT_FALSE(made->exists);
    EXPECT_EQ(living(*made), 0);
}

TEST_F(KsTypedEmitterTest, ExplosionSizeIsTheQuantityCappedAtTheGroupLength) {
    struct Case {
        int members;
        std::vector<int> quantities;  // one start each, before the first update
        int launched;
    };
    // Worked rows: quantity 10 on 4 members launches 4, and quantity 0 launches the whole group.
    // Two starts of 3 and 4 before one update add up to 7.
    const Case cases[] = {
        {4, {10}, 4},
        {4, {0}, 4},
        {10, {3}, 3},
        {10, {3, 4}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.members << " members, " << c.launched);
        auto made = emitter(c.members);
        for (int quantity : c.quantities) made->start(true, 0.1, quantity);
        made->update(0.01);
        EXPECT_EQ(living(*made), c.launched);
    }
}

TEST_F(KsTypedEmitterTest, StreamLaunchesWhenMoreThanTheFrequencyHasAccumulated) {
    struct Case {
        double frequency;
        int quantity;
        double elapsed;
        int updates;
        int launched;
        bool emitting;
    };
    // Trace for frequency 0.1 with 0.07 s updates: the time builds up to 0.07, then 0.14 (launch,
    // 0.04 left), then 0.11 (launch), then 0.08, so 2 after four updates. The fifth launch, at
    // update 8, meets quantity 5 and ends emitting. Frequency 0 launches every update, and
    // quantity 0 never stops: 1.33 s gives 13.
    const Case cases[] = {
        {0.1, 5, 0.07, 1, 0, true},
        {0.1, 5, 0.07, 2, 1, true},
        {0.1, 5, 0.07, 4, 2, true},
        {0.1, 5, 0.07, 8, 5, false},
        {0.1, 5, 0.07, 20, 5, false},
        {0, 5, 0.07, 3, 3, true},
        {0, 5, 0.07, 9, 5, false},
        {0.1, 0, 0.07, 19, 13, true},
        // Several periods in one update launch several particles, past the count too.
        {0.1, 2, 0.35, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "frequency " << c.frequency << ", " << c.updates << " updates");
        auto made = emitter(20);
        made->lifespan->set(100, 100);
        made->start(false, c.frequency, c.quantity);
        for (int i = 0; i < c.updates; ++i) made->update(c.elapsed);
        EXPECT_EQ(living(*made), c.launched);
        EXPECT_EQ(made->emitting, c.emitting);
    }
}

// However much time an update brings (a huge time scale) or however short the interval (a
// frequency set by name), one update of a stream launches at most one particle per member of
// a capped group, and at most MAX_LAUNCHES_PER_UPDATE without a cap; the launches due before
// those count toward the quantity. A time that is no number launches nothing. Either way the
// stream runs on.
TEST_F(KsTypedEmitterTest, OneUpdateLaunchesABoundedNumberOfParticles) {
    constexpr int MOST = KsTypedEmitter::MAX_LAUNCHES_PER_UPDATE;
    const double huge = 1e300;
    struct Case {
        const char* name;
        int maxSize;
        double frequency;
        int quantity;
        double elapsed;
        int fewest;
        int most;
        bool emitting;
    };
    // maxSize 0 is the uncapped case, where the group may grow to MOST members. Each row accepts
    // any launch count from fewest to most.
    const Case cases[] = {
        {"capped, a huge time", 3, 0.1, 0, huge, 2, 3, true},
        {"capped, a tiny interval", 3, 1e-300, 0, 0.016, 2, 3, true},
        {"uncapped, a huge time", 0, 0.1, 0, huge, MOST - 1, MOST, true},
        {"uncapped, a tiny interval", 0, 1e-300, 0, 0.016, MOST - 1, MOST, true},
        {"capped, a huge time past the quantity", 3, 0.1, 50, huge, 2, 3, false},
        {"uncapped, a huge time past the quantity", 0, 0.1, 5000, huge, MOST - 1, MOST, false},
        {"an endless time", 3, 0.1, 0, std::numeric_limits<double>::infinity(), 0, 0, true},
        {"no number", 3, 0.1, 0, std::numeric_limits<double>::quiet_NaN(), 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountedParticle::launches = 0;
        auto made = platform::make<KsTypedEmitter>(0, 0, c.maxSize);
        // The swapped class makes every launch go through CountedParticle::onEmit, which throws
        // past its bound, and ASSERT_NO_THROW turns a runaway loop into a failure.
        made->particleClass = countedParticleClass();
        made->lifespan->set(100, 100);
        made->start(false, c.frequency, c.quantity);
        ASSERT_NO_THROW(made->update(c.elapsed));
        EXPECT_GE(CountedParticle::launches, c.fewest);
        EXPECT_LE(CountedParticle::launches, c.most);
        EXPECT_LE(made->length, c.most);
        EXPECT_EQ(made->emitting, c.emitting);
        // Streams that stopped at their quantity are not updated again. Running ones must launch
        // again on an ordinary 0.25 s update.
        if (!c.emitting) continue;
        const int before = CountedParticle::launches;
        made->update(0.25);
        EXPECT_GT(CountedParticle::launches, before) << "the stream runs on";
    }
}

TEST_F(KsTypedEmitterTest, FullCappedGroupReusesItsMembersInRotation) {
    auto made = platform::make<KsTypedEmitter>(0, 0, 3);
    // The group is filled to its cap of 3 before the stream starts, so the fourth launch must
    // reuse a member.
    made->makeParticles(2, 2, -1, 3);
    made->lifespan->set(100, 100);
    made->start(false, 0);
    for (int i = 0; i < 4; ++i) made->update(0.1);
    // The fourth launch took the first member again: it is the youngest.
    EXPECT_NEAR(particleAt(*made, 0)->age, 0.1, 1e-9);
    // A particle gains an update's time in the same update that launches it. So member 1, launched
    // at the second update, shows 0.3, and member 2, launched at the third, shows 0.2.
    EXPECT_NEAR(particleAt(*made, 1)->age, 0.3, 1e-9);
    EXPECT_NEAR(particleAt(*made, 2)->age, 0.2, 1e-9);
    EXPECT_EQ(made->length, 3);
}

TEST_F(KsTypedEmitterTest, UnlimitedGroupRevivesDeadMembersFirstThenCreatesNewOnes) {
    auto made = emitter(3);
    made->lifespan->set(100, 100);
    made->start(true);
    made->update(0.1);
    // Killing member 1 makes the next launch revive it rather than grow the group. With all three
    // alive, the following launch must add a fourth member, made with no graphic.
    particleAt(*made, 1)->kill();
    made->emitParticle();
    EXPECT_TRUE(particleAt(*made, 1)->exists);
    EXPECT_EQ(made->length, 3);
    made->emitParticle();
    ASSERT_EQ(made->length, 4);
    auto created = particleAt(*made, 3);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->exists);
    EXPECT_EQ(created->graphic, nullptr);
}

TEST_F(KsTypedEmitterTest, LaunchDrawsEveryPropertyFromKsGRandomInTheDocumentedOrder) {
    auto made = emitter(1);
    made->setPosition(10, 20);
    made->setSize(30, 40);
    made->launchAngle->set(-90, 90);
    made->speed->set(10, 20, 30, 40);
    made->angularAcceleration->set(1, 2);
    made->angularVelocity->set(3, 4, 5, 6);
    made->angularDrag->set(7, 8);
    made->angle->set(9, 10);
    made->lifespan->set(1, 2);
    made->scale->set(1, 1, 2, 3, 4, 5, 6, 7);
    made->alpha->set(0.5, 0.6, 0.1, 0.2);
    made->color->set(static_cast<int>(0xFF000000), static_cast<int>(0xFFFFFFFF),
                     static_cast<int>(0x80102030), static_cast<int>(0x90405060));
    made->drag->set(1, 2, 3, 4, 5, 6, 7, 8);
    made->acceleration->set(-1, -2, 3, 4, -5, -6, 7, 8);
    made->elasticity->set(0.1, 0.2, 0.3, 0.4);
    made->emitParticle();
    auto launched = particleAt(*made, 0);

    // A fresh generator with SEED replays the draws in the order a launch makes them. Draws whose
    // values are not checked are still taken so the later ones line up.
    kestrel::KsRandom r(SEED);
    const double radians = r.float_(-90, 90) * std::numbers::pi / 180;
    const double startSpeed = r.float_(10, 20);
    const double endSpeed = r.float_(30, 40);
    const double angularAcceleration = r.float_(1, 2);
    const double startSpin = r.float_(3, 4);
    const double endSpin = r.float_(5, 6);
    const double angularDrag = r.float_(7, 8);
    const double angle = r.float_(9, 10);
    const double lifespan = r.float_(1, 2);
    // The scale bounds come in x, y pairs: start min, start max, end min, end max. So (1, 1, 2, 3,
    // 4, 5, 6, 7) draws x in 1 to 2, y in 1 to 3, end x in 4 to 6 and end y in 5 to 7.
    const double scaleX = r.float_(1, 2);
    const double scaleY = r.float_(1, 3);
    const double endScaleX = r.float_(4, 6);
    const double endScaleY = r.float_(5, 7);
    const double alpha = r.float_(0.5, 0.6);
    const double endAlpha = r.float_(0.1, 0.2);
    const int color = r.color(static_cast<int>(0xFF000000), static_cast<int>(0xFFFFFFFF));
    const int endColor = r.color(static_cast<int>(0x80102030), static_cast<int>(0x90405060));
    const double dragX = r.float_(1, 3);
    const double dragY = r.float_(2, 4);
    r.float_(5, 7);
    r.float_(6, 8);
    const double accelerationX = r.float_(-1, 3);
    r.float_(-2, 4);
    r.float_(-5, 7);
    const double endAccelerationY = r.float_(-6, 8);
    const double elasticity = r.float_(0.1, 0.2);
    const double endElasticity = r.float_(0.3, 0.4);
    // Position is drawn last, within the 30 x 40 area at (10, 20), so x is in 10 to 40 and y in 20
    // to 60. It is then shifted back by half the particle's size.
    const double x = r.float_(10, 40) - launched->width * 0.5;
    const double y = r.float_(20, 60) - launched->height * 0.5;

    // Velocity is the start speed along the launch angle, in radians. The end speed along the same
    // angle sets the velocity range's end.
    EXPECT_DOUBLE_EQ(launched->velocity->x, std::cos(radians) * startSpeed);
    EXPECT_DOUBLE_EQ(launched->velocity->y, std::sin(radians) * startSpeed);
    EXPECT_DOUBLE_EQ(launched->velocityRange->end->y, std::sin(radians) * endSpeed);
    EXPECT_TRUE(launched->velocityRange->active);
    EXPECT_DOUBLE_EQ(launched->angularAcceleration, angularAcceleration);
    EXPECT_DOUBLE_EQ(launched->angularVelocity, startSpin);
    EXPECT_DOUBLE_EQ(launched->angularVelocityRange->end, endSpin);
    EXPECT_DOUBLE_EQ(launched->angularDrag, angularDrag);
    EXPECT_DOUBLE_EQ(launched->angle, angle);
    EXPECT_DOUBLE_EQ(launched->lifespan, lifespan);
    EXPECT_DOUBLE_EQ(launched->scale->x, scaleX);
    EXPECT_DOUBLE_EQ(launched->scale->y, scaleY);
    EXPECT_DOUBLE_EQ(launched->scaleRange->end->x, endScaleX);
    EXPECT_DOUBLE_EQ(launched->scaleRange->end->y, endScaleY);
    EXPECT_DOUBLE_EQ(launched->alpha, alpha);
    EXPECT_DOUBLE_EQ(launched->alphaRange->end, endAlpha);
    EXPECT_EQ(launched->color, color);
    EXPECT_EQ(launched->colorRange->end, endColor);
    EXPECT_DOUBLE_EQ(launched->drag->x, dragX);
    EXPECT_DOUBLE_EQ(launched->drag->y, dragY);
    EXPECT_DOUBLE_EQ(launched->acceleration->x, accelerationX);
    EXPECT_DOUBLE_EQ(launched->accelerationRange->end->y, endAccelerationY);
    EXPECT_DOUBLE_EQ(launched->elasticity, elasticity);
    EXPECT_DOUBLE_EQ(launched->elasticityRange->end, endElasticity);
    EXPECT_DOUBLE_EQ(launched->x, x);
    EXPECT_DOUBLE_EQ(launched->y, y);
}

TEST_F(KsTypedEmitterTest, SameSeedGivesTheSameParticles) {
    auto first = emitter(5);
    auto second = emitter(5);
    first->start();
    first->update(0.1);
    // Resetting KsG::random to SEED before the second emitter makes its draws match the first's.
    KsG::random = platform::make<kestrel::KsRandom>(SEED);
    second->start();
    second->update(0.1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(particleAt(*first, i)->velocity->x, particleAt(*second, i)->velocity->x);
        EXPECT_EQ(particleAt(*first, i)->y, particleAt(*second, i)->y);
    }
}

TEST_F(KsTypedEmitterTest, LaunchModesAndRatiosShapeTheLaunch) {
    auto made = single();
    // A fixed -90 degree angle and one speed for both ends launch straight up at 100, and the
    // velocity range must stay inactive.
    made->launchAngle->set(-90, -90);
    made->speed->set(100, 100);
    made->emitParticle();
    auto up = particleAt(*made, 0);
    EXPECT_NEAR(up->velocity->x, 0, 1e-9);
    EXPECT_NEAR(up->velocity->y, -100, 1e-9);
    EXPECT_FALSE(up->velocityRange->active);

    // In SQUARE mode, velocity is drawn per axis from the velocity bounds, fixed here to (5, -7)
    // at the start and (1, 2) at the end. keepScaleRatio must make each scale's y equal its x.
    made->launchMode = kestrel::KsEmitterMode::SQUARE;
    made->velocity->set(5, -7, 5, -7, 1, 2, 1, 2);
    made->keepScaleRatio = true;
    made->scale->set(1, 10, 2, 20, 3, 30, 4, 40);
    made->emitParticle();
    auto square = particleAt(*made, 0);
    EXPECT_EQ(square->velocity->x, 5);
    EXPECT_EQ(square->velocity->y, -7);
    EXPECT_EQ(square->velocityRange->end->y, 2);
    EXPECT_EQ(square->scaleRange->start->x, square->scaleRange->start->y);
    EXPECT_EQ(square->scaleRange->end->x, square->scaleRange->end->y);
}

TEST_F(KsTypedEmitterTest, DefaultRangesLeaveVelocityColourAndAlphaConstant) {
    auto made = emitter(1);
    made->speed->set(50, 50);  // one speed: start and end velocity are the same
    made->start();
    made->update(0.1);
    auto launched = particleAt(*made, 0);
    // Speed 50 at both ends means velocity must not change over a further update, and the default
    // ranges keep the colour white and alpha at 1.
    const double vx = launched->velocity->x;
    made->update(1);
    EXPECT_EQ(launched->velocity->x, vx);
    EXPECT_EQ(launched->color & 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(launched->alpha, 1);
    EXPECT_TRUE(launched->angularVelocityRange->active);  // distinct bounds objects
}

TEST_F(KsTypedEmitterTest, SpinFromAnglesWithAZeroLifespanStaysFinite) {
    auto made = single();
    // With angular velocity ignored, spin comes from the angle change over the lifespan: 0 to 90
    // degrees over 2 s gives 45. Lifespan 0 must give spin 0 and an inactive range instead.
    made->ignoreAngularVelocity = true;
    made->angle->set(0, 0, 90, 90);
    made->lifespan->set(0, 0);
    made->emitParticle();
    auto launched = particleAt(*made, 0);
    EXPECT_EQ(launched->angularVelocity, 0);
    EXPECT_FALSE(launched->angularVelocityRange->active);

    made->lifespan->set(2, 2);
    made->emitParticle();
    EXPECT_DOUBLE_EQ(particleAt(*made, 0)->angularVelocity, 45);
}

TEST_F(KsTypedEmitterTest, FocusOnCentresTheAreaOnTheObjectsMidpoint) {
    auto made = emitter(0);
    made->setSize(15, 9);
    // The object at (90, 45), 20 x 10, has its midpoint at (100, 50). Centring the 15 x 9 area
    // there must give 93 and 46, not 92.5 and 45.5.
    made->focusOn(platform::create<kestrel::KsObject>(90, 45, 20, 10));
    EXPECT_EQ(made->x, 93);
    EXPECT_EQ(made->y, 46);
}

TEST_F(KsTypedEmitterTest, FlagsAreCopiedToEveryParticle) {
    auto made = emitter(1);
    // A solid emitter must give each particle collisions on ANY side, and must copy immovable and
    // autoUpdateHitbox as set.
    made->set_solid(true);
    made->immovable = true;
    made->autoUpdateHitbox = true;
    made->emitParticle();
    auto launched = particleAt(*made, 0);
    EXPECT_EQ(launched->allowCollisions, kestrel::KsObject::ANY);
    EXPECT_TRUE(launched->immovable);
    EXPECT_TRUE(launched->autoUpdateHitbox);
}

TEST_F(KsTypedEmitterTest, KillAndDestroyEndEverything) {
    auto made = emitter(3);
    made->start(false, 0);
    made->update(0.1);
    // kill() must stop emitting and kill every particle, yet start() must work again afterwards.
    made->kill();
    EXPECT_FALSE(made->emitting);
    EXPECT_EQ(living(*made), 0);
    made->start(false, 0);
    made->update(0.1);
    EXPECT_EQ(living(*made), 1);  // a killed emitter can start again
    // The scratch point is kept so the test can see destroy() return it to the pool while the
    // range fields become null.
    Ref<kestrel::KsPoint> scratch = made->_point;
    made->destroy();
    EXPECT_TRUE(scratch->_inPool);
    EXPECT_EQ(made->velocity, nullptr);
    EXPECT_EQ(made->lifespan, nullptr);
}

}  // namespace
}  // namespace particletest
