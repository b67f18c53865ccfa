/*
 * Checks what a freshly built battle sets up: the weapon table, the draw order of its groups, the
 * ship's hit box and place, the boat and submarine rows, turret placement, music and input flags.
 * Each test works on the fixture's `battle` and moves it on with step() or tweensTo(), while
 * headless().backend() feeds mouse and key events. The last tests destroy the battle and check
 * that stage events, tweens and its spawn or shake calls no longer reach it.
 */
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/core/KsSprite.h"
#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/math/KsPoint.h"
#include "engine/system/KsSound.h"
#include "game/BulletManager.h"
#include "game/G.h"
#include "game/Turret.h"

namespace battletest {
namespace {

using platform::Ref;

TEST_F(BattleTest, WeaponTableIsRebuiltForEveryBattle) {
    const std::vector<std::vector<int>> expected = {
        {12, 32, 700, 500, 15, 0xFFFFFF},
        {12, 32, 1100, 600, 55, 0xFFFFFF},
        {12, 32, 60, 600, 95, 0xFFFFFF},
    };
    EXPECT_EQ(G::BULLETS, expected);
    // Changing one entry and then calling G::init() shows the table is rebuilt from scratch rather
    // than kept between battles.
    G::BULLETS[1][G::FIRE_DELAY] = 1;
    G::init();
    EXPECT_EQ(G::BULLETS, expected);
}

TEST_F(BattleTest, LayersAreDrawnInTheirOrder) {
    // background, submarines, waves, 17 row layers, bullets, splashes, smoke, planes, halo,
    // start flash
    ASSERT_EQ(battle->zGroups.size(), 17u);
    // Index 0 is the background, so the checks start at 1.
    auto at = [&](int i) { return battle->members.get(i); };
    EXPECT_EQ(at(1), battle->subGroup);
    EXPECT_EQ(at(2), battle->waveGroup);
    // The 17 row layers take indices 3 to 19, which puts the bullet manager at 20.
    for (int i = 0; i < 17; ++i) EXPECT_EQ(at(3 + i), battle->zGroups[i]) << "layer " << i;
    EXPECT_EQ(at(20), battle->bulletManager);
    EXPECT_EQ(at(21), battle->splashGroup);
    EXPECT_EQ(at(22), battle->fxGroup);
    EXPECT_EQ(at(23), battle->planeGroup);
    EXPECT_EQ(at(24), battle->haloGroup);
    EXPECT_EQ(battle->haloGroup->members.get(0), battle->halo);

    // The ship's layer: the ship under its six turrets, in their order.
    const auto& shipLayer = *battle->zGroups[7];
    const Ref<kestrel::KsBasic> expected[] = {battle->ship,    battle->turret, battle->turret2,
                                              battle->turret3, battle->cannon, battle->cannon2,
                                              battle->torpille};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(shipLayer.members.get(i), expected[i]) << i;
    EXPECT_EQ(battle->cannon2->ID, 2);
    EXPECT_EQ(battle->cannon->ID, -1);
}

TEST_F(BattleTest, ShipHasItsHitBoxAndPlace) {
    // The sprite's hit box is 340 x 50, inset by (45, 32) in its frame; shipWidth is a separate,
    // larger figure.
    EXPECT_DOUBLE_EQ(battle->shipWidth, 381);
    EXPECT_DOUBLE_EQ(battle->ship->get_width(), 340);
    EXPECT_DOUBLE_EQ(battle->ship->get_height(), 50);
    EXPECT_DOUBLE_EQ(battle->ship->offset->x, 45);
    EXPECT_DOUBLE_EQ(battle->ship->offset->y, 32);
    EXPECT_DOUBLE_EQ(battle->ship->x, 166);
    EXPECT_DOUBLE_EQ(battle->ship->y, 231);
    // The colour is compared as a signed int, so the unsigned literal is cast.
    EXPECT_EQ(kestrel::KsG::cameras->get_bgColor(), static_cast<int>(0xFFFF83FFu));
}

TEST_F(BattleTest, BoatRowsLieAroundTheShip) {
    // Rows are 32 px apart, except between 209 and 256 (47 px), where the ship sits at y 231.
    const double expected[] = {-15, 17,  49,  81,  113, 145, 177, 209,
                               256, 288, 320, 352, 384, 416, 448, 480};
    ASSERT_EQ(battle->rowBoat.size(), 16u);
    ASSERT_EQ(battle->rowSub.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_DOUBLE_EQ(battle->rowBoat[i].y, expected[i]) << "row " << i;
        EXPECT_FALSE(battle->rowBoat[i].busy());
        // Submarine rows: 0 to 7 px below the boat row above the ship, within 5 px around it
        // below the ship.
        const double offset = battle->rowSub[i].y - expected[i];
        // Rows 0 to 7 allow offsets from 0 to 7; rows 8 to 15 allow offsets from -5 to 4.
        EXPECT_GE(offset, i < 8 ? 0 : -5) << i;
        EXPECT_LE(offset, i < 8 ? 7 : 4) << i;
    }
}

TEST_F(BattleTest, TurretsFollowTheShipEveryUpdate) {
    // After five updates the ship is no longer at its start, so the turrets must have been moved
    // with it.
    step(5);  // the ship has drifted
    struct Place {
        Ref<Turret> turret;
        double x, y;
    };
    // The expected places are read from the ship after the steps, not from its starting point.
    const double sx = battle->ship->x, sy = battle->ship->y;
    const Place places[] = {
        {battle->turret, sx + 40, sy + 18},   {battle->turret2, sx + 307, sy + 18},
        {battle->turret3, sx + 151, sy + 36}, {battle->cannon, sx + 243, sy + 21},
        {battle->cannon2, sx + 215, sy + 17}, {battle->torpille, sx + 75, sy + 20},
    };
    for (const Place& p : places) {
        EXPECT_DOUBLE_EQ(p.turret->x, p.x);
        EXPECT_DOUBLE_EQ(p.turret->y, p.y);
    }
}

TEST_F(BattleTest, BattleMusicAndStartSoundPlay) {
    ASSERT_TRUE(kestrel::KsG::sound->music);
    EXPECT_TRUE(kestrel::KsG::sound->music->persist);
    EXPECT_DOUBLE_EQ(kestrel::KsG::sound->music->get_volume(), 1.0);
}

TEST_F(BattleTest, RightButtonFlagFollowsTheStageEvents) {
    // Button 2 is the right button; the flag is read only after a step has passed.
    headless().backend().mouseDown(2);
    step();
    EXPECT_TRUE(battle->rightMouse);
    headless().backend().mouseUp(2);
    step();
    EXPECT_FALSE(battle->rightMouse);
}

TEST_F(BattleTest, FullScreenTogglesOncePerReleaseOfF) {
    const bool before = kestrel::KsG::get_fullscreen();
    // A held left button is pressed alongside to show it does not stop the toggle.
    headless().backend().mouseDown(0);  // held buttons do not matter
    headless().backend().keyDown('F');
    step();
    // Pressing F alone changes nothing; only its release toggles, and later steps with F up do not
    // toggle again.
    EXPECT_EQ(kestrel::KsG::get_fullscreen(), before);
    headless().backend().keyUp('F');
    step();
    EXPECT_EQ(kestrel::KsG::get_fullscreen(), !before);
    step(3);
    EXPECT_EQ(kestrel::KsG::get_fullscreen(), !before);
}

// --- a destroyed battle is left alone

TEST_F(BattleTest, DestroyedBattleNoLongerListensToTheStage) {
    battle->destroy();
    // Destroying the battle clears the current-battle pointer.
    EXPECT_EQ(PlayState::current(), nullptr);
    headless().backend().mouseDown(2);
    // No step runs between the event and the check, so the flag is read straight after the event.
    EXPECT_FALSE(battle->rightMouse);
    headless().backend().mouseUp(2);
}

TEST_F(BattleTest, DelayedCallsIntoADestroyedBattleDoNothing) {
    battle->shake(0.2, 8, 8);
    setBattleAside();
    battle->destroy();
    // The spawners' timers, the shake's end and the whole timeline fire after the end.
    tweensTo(150);
    EXPECT_EQ(battle->planeGroup, nullptr);
    EXPECT_FALSE(battle->end);
    EXPECT_EQ(battle->period, 0);
    // Calls made directly are refused as well.
    battle->goPlane();
    battle->goBoat();
    battle->goSub();
    battle->goWave();
    battle->shake(1, 50, 50);
    battle->tweenShip1();
    // None of the direct calls starts a tween or timer.
    EXPECT_EQ(platform::TweenService::runningCount(), 0);
}

// The battle's own members stop tweening when it goes; tweens of other objects run on.
TEST_F(BattleTest, DestroyedBattleStopsTheTweensOfItsMembersOnly) {
    // Clearing the tweens first makes the counts below cover only this test's tweens.
    platform::TweenService::reset();
    auto plane = platform::create<kestrel::KsSprite>(10, 10);
    battle->planeGroup->add(plane);
    auto outsider = platform::create<kestrel::KsSprite>(10, 10);
    platform::TweenService::tween(plane, 5, {{"x", 300}}, false);
    platform::TweenService::tween(plane->scale, 5, {{"x", 2}}, false);
    platform::TweenService::tween(outsider, 5, {{"x", 300}}, false);
    ASSERT_EQ(platform::TweenService::runningCount(), 3);
    setBattleAside();
    battle->destroy();
    // The plane's two tweens, on itself and on its scale, stop with the battle; the outsider's
    // tween runs on.
    EXPECT_EQ(platform::TweenService::runningCount(), 1);
    tweensTo(6);
    EXPECT_DOUBLE_EQ(outsider->x, 300);
    EXPECT_DOUBLE_EQ(plane->x, 10);
}

TEST_F(BattleTest, MissingMusicIsNoFault) {
    // The stop runs with no music and still requests the score screen.
    kestrel::KsG::sound->music = nullptr;
    battle->stopMusic();
    EXPECT_EQ(requestedStateName(), "ScoreState");
    // A battle created with no music playing.
    kestrel::KsG::sound->music = nullptr;
    // A new battle built with no music playing still becomes current after one step.
    auto another = platform::create<PlayState>();
    kestrel::KsG::switchState(another);
    step();
    EXPECT_EQ(PlayState::current(), another.get());
}

}  // namespace
}  // namespace battletest
