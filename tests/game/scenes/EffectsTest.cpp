// The sea and wreck effects run on the tween service alone and must leave their layers by
// themselves: nothing else ever removes them.
#include <cmath>

#include "BattleLayersFixture.h"
#include "engine/display/particles/KsTypedEmitter.h"
#include "engine/math/KsPoint.h"
#include "game/Debris.h"
#include "game/DebrisPlane.h"
#include "game/G.h"
#include "game/Shard.h"
#include "game/Splash.h"
#include "game/Wave.h"

namespace scenetest {
namespace {

using EffectsTest = BattleTest;

TEST_F(EffectsTest, WaveAppearsOnScreenDriftsAndLeavesItsLayerAfterItsLife) {
    auto wave = platform::create<Wave>();
    ASSERT_TRUE(contains(*battle->waveGroup, wave));
    EXPECT_GE(wave->x, 0);
    EXPECT_LE(wave->x, G::width - 50);
    EXPECT_GE(wave->y, 0);
    EXPECT_LE(wave->y, G::height - 14);
    const double startX = wave->x;

    run(0.8);
    EXPECT_TRUE(contains(*battle->waveGroup, wave));
    EXPECT_LT(wave->x, startX - 40);
    EXPECT_LT(wave->alpha, 1.0);  // fading out since 0.75 s

    run(0.2);
    EXPECT_FALSE(contains(*battle->waveGroup, wave));
    EXPECT_EQ(battle->waveGroup->members.length(), 1);  // its slot is emptied, not cut out
    EXPECT_EQ(platform::TweenService::runningCount(), 0);
}

TEST_F(EffectsTest, ShardWaitsThenFlashesDarkThenWhiteAndShrinksAway) {
    auto shard = platform::create<Shard>();
    shard->scale->set(0.8, 0.8);
    battle->haloGroup->add(shard);
    shard->start(0.2);

    run(0.15);
    EXPECT_FALSE(shard->visible);
    run(0.1);  // 0.25 s: shown, still dark
    EXPECT_TRUE(shard->visible);
    EXPECT_EQ(shard->color & 0xFFFFFF, 0x0D0D1A);
    run(0.1);  // 0.35 s: white
    EXPECT_EQ(shard->color & 0xFFFFFF, 0xFFFFFF);
    EXPECT_TRUE(shard->exists);

    run(0.3);  // shrinks from 0.35 s to 0.6 s, then ends
    EXPECT_FALSE(shard->exists);
    EXPECT_EQ(battle->haloGroup->members.length(), 0);  // cut out of its layer
    EXPECT_NEAR(shard->scale->x, 0.4, 1e-9);
}

TEST_F(EffectsTest, SplashRaisesMirroredColumnsAndSprayThenClearsEverything) {
    struct Case {
        int nb;
        int columns;
    };
    const Case cases[] = {{1, 1}, {9, 9}, {10, 9}, {11, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nb);
        auto splash = platform::create<Splash>(100, 300, c.nb, 2);
        ASSERT_EQ(count(battle->splashGroup), c.columns);
        for (int i = 0; i < c.columns; ++i) {
            EXPECT_DOUBLE_EQ(splash->arraySplash[i]->x, 100 + 14 * i);
        }
        // The spray: 75 particles launched together from above the middle column.
        ASSERT_EQ(count(battle->fxGroup), 1);
        EXPECT_EQ(splash->emitWater->length, 75);
        EXPECT_DOUBLE_EQ(splash->emitWater->x, 100 + 14 * splash->mid);

        run(8.05);
        EXPECT_EQ(battle->splashGroup->members.length(), 0);
        EXPECT_EQ(count(battle->fxGroup), 0);
        EXPECT_TRUE(splash->arraySplash.empty());
        EXPECT_EQ(platform::TweenService::runningCount(), 0);
    }
}

// An ended splash hands its spray to the battle for the next one, unless the spray was
// destroyed meanwhile (with the battle it was made for): that one is never handed out again.
TEST_F(EffectsTest, EndedSplashPassesOnItsSprayOnlyWhileTheSprayLives) {
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed spray" : "live spray");
        auto first = platform::create<Splash>(100, 300, 5, 2);
        const platform::Ref<kestrel::KsTypedEmitter> spray = first->emitWater;
        if (destroyed) spray->destroy();
        run(8.05);
        EXPECT_EQ(battle->idleSpray.size(), destroyed ? 0u : 1u);

        auto next = platform::create<Splash>(100, 300, 5, 2);
        EXPECT_EQ(next->emitWater == spray, !destroyed);
        EXPECT_EQ(next->emitWater->length, 75);
        ASSERT_NO_THROW(run(8.05));
        battle->idleSpray.clear();
    }
}

TEST_F(EffectsTest, SplashColumnsPeakInTheMiddle) {
    auto splash = platform::create<Splash>(0, 300, 11, 2);
    run(1.0);  // every column has reached its height, none has fallen far
    ASSERT_EQ(splash->arraySplash.size(), 11u);
    const double middle = splash->arraySplash[5]->scale->y;
    EXPECT_GT(middle, splash->arraySplash[0]->scale->y);
    EXPECT_GT(middle, splash->arraySplash[10]->scale->y);
}

TEST_F(EffectsTest, DebrisShowsUpFallsAndRemovesItselfWithItsSmoke) {
    for (bool closing : {false, true}) {
        SCOPED_TRACE(closing);
        auto piece = platform::create<Debris>(200, 200, closing);
        ASSERT_TRUE(contains(*battle->fxGroup, piece));
        EXPECT_FALSE(piece->visible);

        run(0.4);  // thrown after 0.05 to 0.35 s
        EXPECT_TRUE(piece->visible);
        EXPECT_TRUE(piece->hasGravity);
        EXPECT_DOUBLE_EQ(piece->acceleration->y, 550);
        if (closing) {
            // Every piece of the closing explosions smokes.
            ASSERT_TRUE(piece->fume);
            EXPECT_TRUE(contains(*battle->fxGroup, piece->emitCannon));
        }
        if (piece->mega) {
            EXPECT_DOUBLE_EQ(std::abs(piece->velocity->x), 700);
        }
        const auto smoke = piece->emitCannon;

        run(3.0);
        EXPECT_FALSE(contains(*battle->fxGroup, piece));
        if (smoke) {
            EXPECT_FALSE(contains(*battle->fxGroup, smoke));
        }
        EXPECT_EQ(count(battle->fxGroup), 0);
        EXPECT_EQ(platform::TweenService::runningCount(), 0);
    }
}

TEST_F(EffectsTest, PlaneWreckFliesOnInItsDirectionAndRemovesItself) {
    for (bool toLeft : {true, false}) {
        SCOPED_TRACE(toLeft);
        auto wreck = platform::create<DebrisPlane>(300, 100, toLeft);
        ASSERT_TRUE(contains(*battle->fxGroup, wreck));
        ASSERT_TRUE(contains(*battle->fxGroup, wreck->emitCannon));
        const double startX = wreck->x;

        run(1.0);
        EXPECT_EQ(wreck->x < startX, toLeft);
        EXPECT_GT(wreck->y, 100);  // falling after its small upward throw

        run(1.85);
        EXPECT_EQ(count(battle->fxGroup), 0);
        EXPECT_EQ(platform::TweenService::runningCount(), 0);
    }
}

}  // namespace
}  // namespace scenetest
