/*
 * Places one turret of each type at a fixed point, sets the fixture's pointer and button states,
 * and counts shots in the matching bullet pool after each update. The anti-aircraft gun follows
 * and fires on a 15-update reload only while no button is held. The cannon turns toward a clicked
 * bearing and fires the update after it gets there. The launcher fires while the right button is
 * held. Aims lie on multiples of 45 degrees, so angles compare exactly.
 */
#include <cmath>
#include <vector>

#include "game/units/UnitsFixture.h"
#include "game/Turret.h"

namespace unitstest {
namespace {

using kestrel::KsInputState;
using platform::Ref;

constexpr double TURRET_X = 300;
constexpr double TURRET_Y = 200;

// A pointer offset from the turret's pivot along a bearing that is a multiple of 45 degrees
// (0 along +x, 90 down), where the fast bearing function is exact.
struct Aim {
    int dx;
    int dy;
    double bearing;
};
constexpr Aim RIGHT{100, 0, 0};
constexpr Aim DOWN_RIGHT{100, 100, 45};
constexpr Aim DOWN{0, 100, 90};
constexpr Aim LEFT{-100, 0, 180};
constexpr Aim UP_RIGHT{100, -100, 315};

class TurretTest : public UnitsTest {
protected:
    // `id` is set only to pick the delayed cannon.
    Ref<Turret> place(int type, int id = -1) {
        auto turret = platform::create<Turret>(type);
        turret->ID = id;
        turret->set_x(TURRET_X);
        turret->set_y(TURRET_Y);
        return turret;
    }
    void aim(const Turret& turret, const Aim& at) {
        // Pointer positions are whole numbers, so the turret's place is truncated to int before
        // the offset is added.
        pointAt(static_cast<int>(turret.x) + at.dx, static_cast<int>(turret.y) + at.dy);
    }
    // Updates the turret up to `limit` times; the number of the update in which the pool's
    // first bullet left, or 0 when none did.
    int updateUntilShot(Turret& turret, const Ref<BulletManager::Pool>& pool, int limit) {
        for (int update = 1; update <= limit; ++update) {
            turret.update(STEP);
            // The left button is set to PRESSED after every update, so a JUST_PRESSED click set
            // before the call counts in the first update only.
            setLeft(KsInputState::PRESSED);
            if (inFlight(pool) > 0) return update;
        }
        return 0;
    }
    // Shots in the pool after each of `count` updates.
    std::vector<int> shotsPerUpdate(Turret& turret, const Ref<BulletManager::Pool>& pool,
                                    int count) {
        std::vector<int> shots;
        for (int i = 0; i < count; ++i) {
            turret.update(STEP);
            shots.push_back(inFlight(pool));
        }
        return shots;
    }
};

TEST_F(TurretTest, AntiAircraftFiresEveryFifteenUpdatesWhileNoButtonIsHeld) {
    auto gun = place(Turret::ANTI_AIRCRAFT);
    aim(*gun, UP_RIGHT);
    // The first shot comes in update 1, then one every 15, so updates 1–15 show 1, 16–30 show 2
    // and update 31 shows 3.
    const auto shots = shotsPerUpdate(*gun, battle->bulletManager->bulletDCA, 31);
    struct Case {
        int update;
        int shots;
    };
    for (const Case& c : {Case{1, 1}, Case{15, 1}, Case{16, 2}, Case{30, 2}, Case{31, 3}}) {
        EXPECT_EQ(shots[c.update - 1], c.shots) << "after update " << c.update;
    }
    auto bullet = firstInFlight(battle->bulletManager->bulletDCA);
    // The bullet may stray from the gun's bearing by the spread, while the gun itself points
    // exactly at 315.
    EXPECT_NEAR(bullet->angle, UP_RIGHT.bearing, bullets::Bullet::SPREAD);
    EXPECT_DOUBLE_EQ(gun->angle, UP_RIGHT.bearing);
}

TEST_F(TurretTest, AntiAircraftFollowsOnlyWhileNoButtonIsHeld) {
    struct Case {
        int left;
        bool right;
        int shots;
    };
    // Only a left button released in either state with the right button up lets the gun turn and
    // fire; anything else leaves it at angle 0 with no shot.
    const Case cases[] = {
        {KsInputState::RELEASED, false, 1}, {KsInputState::JUST_RELEASED, false, 1},
        {KsInputState::PRESSED, false, 0},  {KsInputState::JUST_PRESSED, false, 0},
        {KsInputState::RELEASED, true, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        auto gun = place(Turret::ANTI_AIRCRAFT);
        aim(*gun, DOWN);
        setLeft(c.left);
        battle->rightMouse = c.right;
        gun->update(STEP);
        EXPECT_EQ(inFlight(battle->bulletManager->bulletDCA), c.shots)
            << "left " << c.left << " right " << c.right;
        EXPECT_EQ(gun->angle, c.shots ? DOWN.bearing : 0.0) << "left " << c.left;
    }
}

TEST_F(TurretTest, AntiAircraftFiresItsPendingShotOnceAfterAButtonGoesDown) {
    auto gun = place(Turret::ANTI_AIRCRAFT);
    aim(*gun, DOWN);
    gun->update(STEP);  // fires at once
    gun->update(STEP);  // the next shot is now pending, during the reload
    setLeft(KsInputState::PRESSED);
    // Held down, the button stops the gun from turning toward the new aim; the pending shot leaves
    // in update 14 of this run, 15 after the first, and no other follows within 60.
    aim(*gun, LEFT);
    const auto shots = shotsPerUpdate(*gun, battle->bulletManager->bulletDCA, 60);
    EXPECT_EQ(shots[12], 1);
    EXPECT_EQ(shots[13], 2) << "the pending shot comes when the reload ends";
    EXPECT_EQ(shots.back(), 2) << "and only once";
    EXPECT_DOUBLE_EQ(gun->angle, DOWN.bearing) << "toward the last goal";
}

TEST_F(TurretTest, CannonFiresTheUpdateAfterReachingTheClickedBearing) {
    struct Case {
        double startAngle;
        Aim at;
        int shotUpdate;
    };
    // Shot update is one after arrival at 2 degrees per update: 90 degrees arrives in update 45
    // and fires in 46, 180 in 90 and 91; UP_RIGHT at 315 is 45 below 0, so it fires in 24 like
    // DOWN_RIGHT.
    const Case cases[] = {
        {0, RIGHT, 1},                           // already there
        {0, DOWN_RIGHT, 24},                     // 45 degrees at 2 per update: arrives in update 23
        {0, DOWN, 46},       {0, UP_RIGHT, 24},  // turns down across 0
        {0, LEFT, 91},                           // half a turn goes down
        {350, RIGHT, 7},                         // turns up across 360, which becomes 0
    };
    for (const Case& c : cases) {
        SetUp();
        auto cannon = place(Turret::CANNON);
        cannon->set_angle(c.startAngle);
        cannon->angleTemp = c.startAngle;
        aim(*cannon, c.at);
        setLeft(KsInputState::JUST_PRESSED);
        const auto& pool = battle->bulletManager->bulletCannon;
        EXPECT_EQ(updateUntilShot(*cannon, pool, 200), c.shotUpdate) << "bearing " << c.at.bearing;
        EXPECT_NEAR(std::fmod(cannon->angle, 360), c.at.bearing, 1e-9);
        EXPECT_EQ(sounds->count("cannon3"), 1);
        EXPECT_TRUE(battle->onShake);
    }
}

TEST_F(TurretTest, ClicksDuringTheReloadOnlyMoveTheGoal) {
    auto cannon = place(Turret::CANNON);
    aim(*cannon, RIGHT);
    const auto& pool = battle->bulletManager->bulletCannon;
    std::vector<int> shots;
    for (int update = 1; update <= 120; ++update) {
        // Clicks in updates 1, 2 and 10: the first fires at once, and the two during the 55-update
        // reload leave one pending shot, which fires in update 56.
        setLeft(update == 1 || update == 2 || update == 10 ? KsInputState::JUST_PRESSED
                                                           : KsInputState::RELEASED);
        cannon->update(STEP);
        shots.push_back(inFlight(pool));
    }
    EXPECT_EQ(shots[0], 1);
    EXPECT_EQ(shots[54], 1);
    EXPECT_EQ(shots[55], 2) << "the reload of 55 updates has run out";
    EXPECT_EQ(shots.back(), 2) << "three clicks, two shots: one per click that was pending";
}

TEST_F(TurretTest, SecondCannonFiresAQuarterSecondLate) {
    auto cannon = place(Turret::CANNON, Turret::DELAYED_CANNON_ID);
    aim(*cannon, RIGHT);
    setLeft(KsInputState::JUST_PRESSED);
    cannon->update(STEP);
    const auto& pool = battle->bulletManager->bulletCannon;
    EXPECT_EQ(inFlight(pool), 0);
    EXPECT_TRUE(sounds->played.empty());

    // Moving the cannon after the click shows the delayed shot leaves from where it stood when it
    // aimed: its start x stays below 301.
    cannon->set_x(TURRET_X + 50);  // the shot leaves from where the cannon aimed
    advanceTweens(300);
    ASSERT_EQ(inFlight(pool), 1);
    EXPECT_LT(firstInFlight(pool)->start->x, TURRET_X + 1);
    ASSERT_EQ(sounds->count("cannon4"), 1);
    EXPECT_DOUBLE_EQ(sounds->played[0].volume, 0.43);
    EXPECT_TRUE(battle->onShake);
}

TEST_F(TurretTest, LauncherFiresWhileTheRightButtonIsHeld) {
    const auto& pool = battle->bulletManager->bulletTorpedo;
    auto launcher = place(Turret::TORPEDO);
    aim(*launcher, DOWN);
    EXPECT_EQ(updateUntilShot(*launcher, pool, 100), 0) << "no right button";

    battle->rightMouse = true;
    // The launcher fires 45 updates after the right button goes down, in the same update its turn
    // reaches the goal rather than the one after it.
    EXPECT_EQ(updateUntilShot(*launcher, pool, 100), 45)
        << "counts as arrived in the update its turn reaches the goal";
    ASSERT_EQ(sounds->count("rocket"), 1);
    EXPECT_DOUBLE_EQ(sounds->played[0].volume, 0.22);
}

TEST_F(TurretTest, LauncherKeepsFiringWhileTheShipDrifts) {
    auto launcher = place(Turret::TORPEDO);
    pointAt(static_cast<int>(TURRET_X), static_cast<int>(TURRET_Y) + 100);
    battle->rightMouse = true;
    for (int update = 0; update < 250; ++update) {
        // The ship's drift moves the turret, so the pointer's bearing changes every update.
        launcher->set_x(launcher->x + 0.25);
        launcher->update(STEP);
    }
    EXPECT_EQ(inFlight(battle->bulletManager->bulletTorpedo), 3) << "one shot per 95 updates";
}

}  // namespace
}  // namespace unitstest
