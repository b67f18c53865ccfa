#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsSprite.h"
#include "engine/math/KsPoint.h"
#include "game/Boat.h"
#include "game/G.h"
#include "game/Plane.h"
#include "game/Shard.h"
#include "game/Sub.h"

namespace battletest {
namespace {

using platform::Ref;

// --- timeline

TEST_F(BattleTest, PaceFollowsTheTimeline) {
    struct Moment {
        double seconds;
        int period;
        bool end;
    };
    const Moment moments[] = {
        {13.9, 0, false},  {14.0, 1, false},  {64.9, 1, false},  {65.0, 2, false},
        {103.9, 2, false}, {104.0, 3, false}, {134.9, 3, false}, {135.0, 3, true},
    };
    for (const Moment& m : moments) {
        tweensTo(m.seconds);
        EXPECT_EQ(battle->period, m.period) << m.seconds << " s";
        EXPECT_EQ(battle->end, m.end) << m.seconds << " s";
    }
}

TEST_F(BattleTest, BattleEndsAtItsLastStepWithTheScoreScreen) {
    // The dark cover spans the view with a margin on both sides; planes and wreck pieces may come
    // and go in the same moment, so it is looked for rather than counted.
    auto findCover = [&]() -> platform::Ref<kestrel::KsSprite> {
        for (int i = 0; i < battle->length; ++i) {
            auto sprite = battle->members.get(i).as<kestrel::KsSprite>();
            if (sprite && sprite->x == -75 && sprite->get_width() == G::width + 150) return sprite;
        }
        return nullptr;
    };
    tweensTo(141.9);
    EXPECT_FALSE(findCover());
    tweensTo(142.0);
    // The dark cover is added above everything, transparent, and fades in.
    auto cover = findCover();
    ASSERT_TRUE(cover);
    tweensTo(142.9);
    EXPECT_DOUBLE_EQ(cover->get_alpha(), 1.0);

    tweensTo(144.4);
    EXPECT_EQ(requestedStateName(), "PlayState");
    tweensTo(144.5);
    EXPECT_EQ(requestedStateName(), "ScoreState");
    EXPECT_EQ(platform::TweenService::runningCount(), 0);
    step();
    EXPECT_EQ(currentStateName(), "ScoreState");
    EXPECT_EQ(PlayState::current(), nullptr);
    EXPECT_EQ(PlayState::ref, battle);  // kept, though destroyed
}

TEST_F(BattleTest, ClosingBurstsComeEverCloser) {
    battle->setEnd();
    EXPECT_EQ(battle->nextExploEnd, 80);
    // Held at 80 updates: a burst in the 81st update after the last one.
    platform::TweenService::stop(battle, "nextExploEnd", false, false);
    battle->timerEnd = 0;
    // The anti-aircraft guns keep firing on their own, so planes may fall (and scatter shards)
    // at any time: only the update of the burst is looked at.
    step(80);
    EXPECT_EQ(battle->timerEnd, 80);
    const int shardsBefore = present(*battle->haloGroup);
    const int effectsBefore = present(*battle->fxGroup);
    step();
    EXPECT_EQ(battle->timerEnd, 0);
    EXPECT_GE(present(*battle->haloGroup), shardsBefore + 3);
    EXPECT_GE(present(*battle->fxGroup), effectsBefore + 3);  // wrecks (and their smoke)
    // The gap shrinks to 2 updates over 6.1 s.
    battle->setEnd();
    tweensTo(20);
    EXPECT_EQ(battle->nextExploEnd, 2);
}

// --- spawners

TEST_F(BattleTest, BoatsNeverTakeTheRowsBesideTheShip) {
    for (int i = 0; i < 60; ++i) {
        for (auto& row : battle->rowBoat) row = SpawnRow{row.y};
        battle->goBoat(false);
    }
    for (int layer : {7, 8}) {
        for (int i = 0; i < battle->zGroups[layer]->members.length(); ++i) {
            EXPECT_FALSE(battle->zGroups[layer]->members.get(i).as<Boat>()) << "layer " << layer;
        }
    }
}

TEST_F(BattleTest, PlacedBoatReservesItsRowUntilTheReleaseTimer) {
    battle->goBoat(false);
    int row = -1;
    Ref<Boat> boat;
    for (int r = 0; r < 16 && !boat; ++r) {
        auto& layer = *battle->zGroups[r];
        for (int i = 0; i < layer.members.length() && !boat; ++i) {
            if ((boat = layer.members.get(i).as<Boat>())) row = r;
        }
    }
    ASSERT_TRUE(boat);
    EXPECT_EQ(boat->row, row);
    EXPECT_TRUE(battle->rowBoat[row].flag1);
    EXPECT_TRUE(battle->rowBoat[row].flag2);
    EXPECT_DOUBLE_EQ(boat->x, boat->inverted ? -140 : G::width + 70);
    tweensTo(3.1);
    // The timer frees flag 2 behind a boat from the left, flag 1 behind one from the right.
    EXPECT_EQ(battle->rowBoat[row].flag1, boat->inverted);
    EXPECT_EQ(battle->rowBoat[row].flag2, !boat->inverted);
}

TEST_F(BattleTest, EnemyIsDroppedWhenEveryRowIsBusy) {
    for (auto* rows : {&battle->rowBoat, &battle->rowSub}) {
        for (auto& row : *rows) row.flag1 = true;
    }
    int layered = 0;
    for (const auto& layer : battle->zGroups) layered += present(*layer);
    const int subs = present(*battle->subGroup);
    const int timers = platform::TweenService::runningCount();

    battle->goBoat(true);
    battle->goSub(true);

    int layeredAfter = 0;
    for (const auto& layer : battle->zGroups) layeredAfter += present(*layer);
    EXPECT_EQ(layeredAfter, layered);
    EXPECT_EQ(present(*battle->subGroup), subs);
    for (auto* rows : {&battle->rowBoat, &battle->rowSub}) {
        for (const auto& row : *rows) EXPECT_TRUE(row.flag1 && !row.flag2);
    }
    // Both chains still go on: one timer each, and no release timer.
    EXPECT_EQ(platform::TweenService::runningCount(), timers + 2);
}

TEST_F(BattleTest, SubmarineTakesAnyFreeRow) {
    for (auto& row : battle->rowSub) row.flag2 = true;
    battle->rowSub[8].flag2 = false;  // beside the ship: allowed for submarines
    Ref<Sub> sub;
    for (int i = 0; i < 30 && !sub; ++i) {
        battle->goSub(false);
        sub = battle->subGroup->members.get(battle->subGroup->length - 1).as<Sub>();
    }
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->row, 8);
    EXPECT_DOUBLE_EQ(sub->y, battle->rowSub[8].y);
    EXPECT_DOUBLE_EQ(sub->x, sub->inverted ? -70 : G::width + 70);
    EXPECT_TRUE(battle->rowSub[8].flag1 && battle->rowSub[8].flag2);
}

TEST_F(BattleTest, FormationPlanesFlyBehindTheLeader) {
    // Pace 1 with the generator seeded so that some formations are full: the wing planes go to
    // the state itself at fixed offsets from the leader.
    battle->period = 1;
    int full = 0;
    for (int i = 0; i < 40; ++i) {
        const int inGroup = battle->planeGroup->length;
        const int inState = battle->length;
        battle->goPlane(false);
        auto leader = battle->planeGroup->members.get(inGroup).as<Plane>();
        ASSERT_TRUE(leader);
        EXPECT_DOUBLE_EQ(leader->x, G::width + 70);
        const int wings = battle->length - inState;
        ASSERT_LE(wings, 2);
        if (wings == 2) {
            ++full;
            auto second = battle->members.get(inState).as<Plane>();
            auto third = battle->members.get(inState + 1).as<Plane>();
            EXPECT_DOUBLE_EQ(second->y - leader->y, 20);
            EXPECT_DOUBLE_EQ(second->x, G::width + 110);
            EXPECT_DOUBLE_EQ(third->y - leader->y, -20);
            EXPECT_DOUBLE_EQ(third->x, G::width + 90);
        }
    }
    EXPECT_GT(full, 0);
}

TEST_F(BattleTest, SpawnDelaysStayInTheirRanges) {
    struct Range {
        double (*delay)(int, double);
        int period;
        double low, high;
    };
    const Range ranges[] = {
        {PlayState::planeDelay, 0, 1, 4},     {PlayState::planeDelay, 1, 0, 1},
        {PlayState::planeDelay, 2, 0.5, 2.5}, {PlayState::planeDelay, 3, 0, 0.7},
        {PlayState::boatDelay, 0, 1, 3.8},    {PlayState::boatDelay, 1, 1.2, 4},
        {PlayState::boatDelay, 2, 6, 9},      {PlayState::boatDelay, 3, 0.7, 3.3},
        {PlayState::subDelay, 0, 1, 8},       {PlayState::subDelay, 1, 2, 7},
        {PlayState::subDelay, 2, 3, 10},      {PlayState::subDelay, 3, 1.5, 5.5},
    };
    for (const Range& r : ranges) {
        EXPECT_DOUBLE_EQ(r.delay(r.period, 0), r.low) << r.period;
        EXPECT_DOUBLE_EQ(r.delay(r.period, 1), r.high) << r.period;
    }
    EXPECT_LT(PlayState::planeDelay(4, 0.5), 0);  // no further plane
}

// --- screen shake

TEST_F(BattleTest, WeakerShakeNeverInterruptsAStrongerOne) {
    struct Case {
        double runningX;
        double requestX;
        bool restarts;
    };
    const Case cases[] = {
        {0, 8, true}, {8, 8, true}, {8, 50, true}, {50, 8, false}, {7.9, 8, true}};
    for (const Case& c : cases) {
        battle->strShake->set(c.runningX, c.runningX);
        battle->shake(0.2, c.requestX, c.requestX);
        EXPECT_DOUBLE_EQ(battle->strShake->x, c.restarts ? c.requestX : c.runningX)
            << c.runningX << " <- " << c.requestX;
    }
}

TEST_F(BattleTest, ShakeKeepsTheViewWithinItsStrengthAndEnds) {
    battle->shake(0.2, 8, 8);
    EXPECT_TRUE(battle->onShake);
    auto& scroll = *kestrel::KsG::camera->scroll;
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        step();
        if (!battle->onShake) break;
        EXPECT_LE(std::abs(scroll.x), battle->strShake->x + 1e-9);
        EXPECT_LE(std::abs(scroll.y), battle->strShake->y + 1e-9);
        moved = moved || scroll.x != 0 || scroll.y != 0;
        // The light overlay stays put on the screen.
        EXPECT_DOUBLE_EQ(battle->halo->x, scroll.x);
    }
    EXPECT_TRUE(moved);
    step(10);
    EXPECT_FALSE(battle->onShake);
    EXPECT_DOUBLE_EQ(battle->strShake->x, 0);
    EXPECT_DOUBLE_EQ(scroll.x, 0);
    EXPECT_DOUBLE_EQ(scroll.y, 0);
}

}  // namespace
}  // namespace battletest
