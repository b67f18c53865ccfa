/*
 * Tests the particle's life cycle and how its active ranges move properties over its lifespan.
 * launched() returns a revived particle at age 0 with a chosen lifespan. Each update then adds the
 * elapsed time to the age, kills the particle once age reaches the lifespan, and moves each active
 * range's property by the share of life just passed. Inactive ranges, a zero lifespan, the alpha
 * floor, hitbox refitting and destroy() are the edge cases checked.
 */
#include <cmath>

#include "ParticleWorld.h"
#include "engine/math/KsPoint.h"

namespace particletest {
namespace {

using kestrel::KsParticle;

class KsParticleTest : public ParticleWorld {
protected:
    // A launched particle: alive, at age 0, with the given lifespan.
    Ref<KsParticle> launched(double lifespan) {
        auto made = particle();
        // reset revives the particle, which starts dead, at age 0. The lifespan is set after the
        // reset so the chosen value is the one the updates see.
        made->reset(0, 0);
        made->lifespan = lifespan;
        return made;
    }
};

TEST_F(KsParticleTest, IsDeadUntilLaunchedAndResetRevivesAtAgeZero) {
    auto made = particle();
    EXPECT_FALSE(made->exists);
    made->age = 1.5;
    made->set_visible(false);
    // Age 1.5 and a hidden sprite are set first, so the checks show reset clearing both.
    made->reset(4, 5);
    EXPECT_TRUE(made->exists);
    EXPECT_TRUE(made->alive);
    EXPECT_TRUE(made->visible);
    EXPECT_EQ(made->age, 0);
    EXPECT_EQ(made->x, 4);
}

TEST_F(KsParticleTest, DiesWhenItsAgeReachesItsLifespan) {
    struct Case {
        double lifespan, elapsed;
        int updates;
        bool aliveAfter;
        double age;
    };
    // Worked rows: lifespan 2 at 0.5 s per update is at 1.5 after three updates and dies at 2.0 on
    // the fourth. Lifespan 1 at 0.3 s goes 0.3, 0.6, 0.9, 1.2, and dies at 1.2 once past 1.
    const Case cases[] = {
        {2, 0.5, 3, true, 1.5},   {2, 0.5, 4, false, 2.0},
        {2, 0.5, 6, false, 2.0},   // a dead particle's age never passes its lifespan
        {1, 0.3, 4, false, 1.2},   // the last step may overshoot once
        {0, 0.5, 100, true, 0.0},  // lifespan 0: never dies of age
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lifespan << " x " << c.updates);
        auto made = launched(c.lifespan);
        for (int i = 0; i < c.updates; ++i) made->update(c.elapsed);
        EXPECT_EQ(made->exists, c.aliveAfter);
        EXPECT_NEAR(made->age, c.age, 1e-9);
    }
}

TEST_F(KsParticleTest, ZeroLifespanKeepsActiveRangesAtTheirStartInsteadOfDividingByZero) {
    auto made = launched(0);
    made->velocityRange->start->set(0, -100);
    made->velocityRange->end->set(0, 0);
    made->velocityRange->active = true;
    made->colorRange->start = static_cast<int>(0xFFFF0000);
    made->colorRange->end = static_cast<int>(0xFF0000FF);
    made->colorRange->active = true;
    made->alphaRange->start = 1;
    made->alphaRange->end = 0;
    made->alphaRange->active = true;
    made->velocity->set(0, -100);
    made->set_color(made->colorRange->start);
    // With lifespan 0, the share of life stays 0, so percent and _delta stay 0. Every range then
    // holds its start value: velocity -100, alpha 1, the start colour, and a y that is still a
    // number.
    made->update(0.1);
    EXPECT_EQ(made->percent, 0);
    EXPECT_EQ(made->_delta, 0);
    EXPECT_DOUBLE_EQ(made->velocity->y, -100);
    EXPECT_EQ(made->alpha, 1);
    EXPECT_EQ(made->color, static_cast<int>(0xFFFF0000));
    EXPECT_FALSE(std::isnan(made->y));
}

TEST_F(KsParticleTest, VelocityRangeStepsLinearlyOverTheLife) {
    auto made = launched(1);
    made->velocityRange->start->set(0, -100);
    made->velocityRange->end->set(0, 0);
    made->velocityRange->active = true;
    made->velocity->set(0, -100);
    // Each 0.1 s is a tenth of a 1 s life, so velocity moves a tenth of the 100 span per update:
    // -90, -80, and so on to -50.
    for (int i = 1; i <= 5; ++i) {
        made->update(0.1);
        EXPECT_NEAR(made->velocity->y, -100 + 10 * i, 1e-9) << "update " << i;
    }
}

TEST_F(KsParticleTest, ColourIsInterpolatedFromStartAndEndWithTruncatedChannels) {
    struct Case {
        unsigned start, end;
        double elapsed;  // one update of a 2 s life
        unsigned expected;
    };
    // Each channel moves by the share of life and is truncated. Half of FF to 00 gives 7F. A
    // quarter of the way gives 255 x 0.75 = 191.25, or BF, for one channel and 255 x 0.25 = 63.75,
    // or 3F, for the other. Equal bounds keep the colour unchanged.
    const Case cases[] = {
        {0xFFFF0000, 0xFF0000FF, 1.0, 0xFF7F007F},
        {0xFFFF0000, 0xFF0000FF, 0.5, 0xFFBF003F},
        {0x00000000, 0xFFFFFFFF, 1.0, 0x7F7F7F7F},
        {0xFF102030, 0xFF102030, 1.0, 0xFF102030},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.start << " -> " << c.end);
        auto made = launched(2);
        made->colorRange->start = static_cast<int>(c.start);
        made->colorRange->end = static_cast<int>(c.end);
        made->colorRange->active = true;
        made->update(c.elapsed);
        EXPECT_EQ(static_cast<unsigned>(made->color), c.expected);
    }
}

TEST_F(KsParticleTest, SteppedRangesMoveTheirPropertiesByTheShareOfTheLife) {
    auto made = launched(2);
    made->angularVelocityRange->start = 0;
    made->angularVelocityRange->end = 100;
    made->angularVelocityRange->active = true;
    made->scaleRange->start->set(1, 1);
    made->scaleRange->end->set(3, 2);
    made->scaleRange->active = true;
    made->dragRange->end->set(10, 20);
    made->dragRange->active = true;
    made->accelerationRange->end->set(-40, 40);
    made->accelerationRange->active = true;
    made->elasticityRange->end = 1;
    made->elasticityRange->active = true;
    // 0.5 s of a 2 s life is a quarter. Angular velocity 0 to 100 gives 25, scale x 1 to 3 gives
    // 1.5, and scale y 1 to 2 gives 1.25. The drag, acceleration and elasticity results show their
    // untouched starts are 0.
    made->update(0.5);  // a quarter of the life
    EXPECT_NEAR(made->angularVelocity, 25, 1e-9);
    EXPECT_NEAR(made->scale->x, 1.5, 1e-9);
    EXPECT_NEAR(made->scale->y, 1.25, 1e-9);
    EXPECT_NEAR(made->drag->x, 2.5, 1e-9);
    EXPECT_NEAR(made->drag->y, 5, 1e-9);
    EXPECT_NEAR(made->acceleration->x, -10, 1e-9);
    EXPECT_NEAR(made->acceleration->y, 10, 1e-9);
    EXPECT_NEAR(made->elasticity, 0.25, 1e-9);
}

TEST_F(KsParticleTest, AlphaRangeNeverDrivesAlphaBelowZero) {
    auto made = launched(1);
    made->alphaRange->start = 1;
    made->alphaRange->end = 0;
    made->alphaRange->active = true;
    // A half-life step of 1 to 0 takes 0.5 off alpha, so 0.2 would become -0.3; alpha must stay at
    // 0 instead.
    made->set_alpha(0.2);
    made->update(0.5);
    EXPECT_EQ(made->alpha, 0);
}

TEST_F(KsParticleTest, InactiveRangeLeavesItsPropertyAlone) {
    auto made = launched(1);
    const int colorBefore = made->color;
    // Only end values change and active stays false, so scale, alpha and colour must keep their
    // values.
    made->scaleRange->end->set(5, 5);
    made->alphaRange->end = 0;
    made->colorRange->end = 0;
    made->update(0.5);
    EXPECT_EQ(made->scale->x, 1);
    EXPECT_EQ(made->alpha, 1);
    EXPECT_EQ(made->color, colorBefore);
}

TEST_F(KsParticleTest, ScaleRangeRefitsTheHitboxWhenAsked) {
    auto made = launched(1);
    // Half the life toward scale 3 gives scale 2, so with autoUpdateHitbox the 10 x 4 graphic's
    // hitbox becomes 20 x 8.
    made->makeGraphic(10, 4);
    made->autoUpdateHitbox = true;
    made->scaleRange->end->set(3, 3);
    made->scaleRange->active = true;
    made->update(0.5);
    EXPECT_NEAR(made->width, 20, 1e-9);
    EXPECT_NEAR(made->height, 8, 1e-9);
}

TEST_F(KsParticleTest, DestroyGivesThePointsOfItsRangesBack) {
    auto made = particle();
    // References to the range points are kept before destroy(), so the test can see them back in
    // the pool after the ranges themselves are cleared.
    const Ref<kestrel::KsPoint> points[] = {
        made->velocityRange->start, made->velocityRange->end, made->scaleRange->start,
        made->scaleRange->end,      made->dragRange->end,     made->accelerationRange->start};
    made->destroy();
    for (const auto& point : points) EXPECT_TRUE(point->_inPool);
    EXPECT_EQ(made->velocityRange, nullptr);
    EXPECT_EQ(made->colorRange, nullptr);
}

}  // namespace
}  // namespace particletest
