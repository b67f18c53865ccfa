/*
 * Fires single bullets through the battle's bullet manager and follows them one update at a time
 * to check range, spread, visibility and the torpedo's air and water phases. The fire helper finds
 * the shot by scanning every manager member for a live one of the asked class. The ship's position
 * is set directly to decide whether a torpedo starts over it.
 */
#include <cmath>
#include <numbers>

#include "game/units/UnitsFixture.h"
#include "game/bullets/BulletCannon.h"
#include "game/bullets/BulletGun.h"
#include "game/bullets/BulletTorpedo.h"

namespace unitstest {
namespace {

using bullets::Bullet;
using bullets::BulletTorpedo;
using platform::ClassInfo;
using platform::Ref;

constexpr double FIRE_X = 300;
constexpr double FIRE_Y = 250;

class BulletTest : public UnitsTest {
protected:
    // With several of the class in flight, the last one in list order is returned; an empty Ref
    // means none is live.
    Ref<Bullet> fire(const ClassInfo* bulletClass, int weapon, double angle = 0) {
        battle->bulletManager->fireBulletType(FIRE_X, FIRE_Y, bulletClass, angle, weapon);
        Ref<Bullet> fired;
        auto& members = battle->bulletManager->members;
        for (int i = 0; i < battle->bulletManager->length; ++i) {
            auto bullet = members.get(i).as<Bullet>();
            if (bullet->exists && bulletClass->isInstance(*bullet)) fired = bullet;
        }
        return fired;
    }
    static double speedOf(const Bullet& bullet) {
        return std::hypot(bullet.velocity->x, bullet.velocity->y);
    }
    void putShipAt(double x, double y) {
        battle->ship->set_x(x);
        battle->ship->set_y(y);
    }
};

TEST_F(BulletTest, EndsInTheFirstUpdateBeyondItsRange) {
    struct Case {
        const char* name;
        const ClassInfo* cls;
        int weapon;
        int range;
        double minS, maxS;
    };
    const Case cases[] = {
        {"gun", ClassInfo::of<bullets::BulletGun>(), 0, 500, 0.65, 0.75},
        {"cannon", ClassInfo::of<bullets::BulletCannon>(), 1, 600, 0.5, 0.6},
        {"torpedo", ClassInfo::of<BulletTorpedo>(), 2, 600, 9.5, 10.5},
    };
    for (const Case& c : cases) {
        auto bullet = fire(c.cls, c.weapon);
        ASSERT_TRUE(bullet) << c.name;
        EXPECT_EQ(bullet->range, c.range) << c.name;
        int updates = 0;
        int lastInRange = 0;
        // Distance is read before each update, so when the loop stops lastInRange is the last
        // reading still within range; the cap of 2000 stops a bullet that never ends from hanging
        // the test.
        while (bullet->exists && updates < 2000) {
            lastInRange = bullet->travelled();
            bullet->update(STEP);
            ++updates;
        }
        EXPECT_FALSE(bullet->exists) << c.name;
        EXPECT_LE(lastInRange, c.range) << c.name;
        EXPECT_GT(bullet->travelled(), c.range) << c.name;
        // Time alive is updates times STEP: a cannon shell at 1100 covers 600 in about 0.55, and a
        // torpedo at 60 in about 10.
        EXPECT_GE(updates * STEP, c.minS) << c.name;
        EXPECT_LE(updates * STEP, c.maxS) << c.name;
    }
}

TEST_F(BulletTest, ShotDirectionSpreadsWithinSixDegrees) {
    const double aim = 90;
    double lowest = 360;
    double highest = -360;
    // Each of 200 shots aimed at 90 must land in [84, 96), and over that many some must pass 85
    // and 95, so the spread reaches close to six degrees either way.
    for (int shot = 0; shot < 200; ++shot) {
        auto bullet = fire(ClassInfo::of<bullets::BulletCannon>(), 1, aim);
        ASSERT_TRUE(bullet);
        EXPECT_GE(bullet->angle, aim - 6);
        EXPECT_LT(bullet->angle, aim + 6);
        // The heading from the velocity must equal the bullet's angle, so the spread turns the
        // flight itself, at an unchanged speed.
        const double heading =
            std::atan2(bullet->velocity->y, bullet->velocity->x) * 180 / std::numbers::pi;
        EXPECT_NEAR(heading, bullet->angle, 1e-9) << "it flies where it points";
        EXPECT_NEAR(speedOf(*bullet), 1100, 1e-9);
        lowest = std::min(lowest, bullet->angle);
        highest = std::max(highest, bullet->angle);
        // Ending each shot returns it to the cannon pool of 8, so 200 shots never meet a full
        // pool.
        bullet->end();
    }
    EXPECT_LT(lowest, aim - 5);
    EXPECT_GT(highest, aim + 5);
}

TEST_F(BulletTest, IsShownFromItsFirstUpdate) {
    auto bullet = fire(ClassInfo::of<bullets::BulletGun>(), 0, 0);
    EXPECT_TRUE(bullet->exists);
    EXPECT_FALSE(bullet->visible);
    EXPECT_GT(bullet->x, FIRE_X) << "moved one step ahead at the shot";
    bullet->update(STEP);
    EXPECT_TRUE(bullet->visible);
}

TEST_F(BulletTest, TorpedoCrossesTheDeckFastThenRunsStraightInTheWater) {
    // The ship sits 100 left of and 25 above the firing point, so a torpedo fired at 90, downward,
    // starts over it.
    putShipAt(FIRE_X - 100, FIRE_Y - 25);
    auto torpedo = fire(ClassInfo::of<BulletTorpedo>(), 2, 90).as<BulletTorpedo>();
    ASSERT_TRUE(torpedo);
    torpedo->update(STEP);
    EXPECT_TRUE(torpedo->isAir) << "still over the ship";
    EXPECT_NEAR(speedOf(*torpedo), 60 * BulletTorpedo::AIR_SPEED_FACTOR, 1e-9);
    EXPECT_GT(platform::TweenService::runningCount(), 0) << "rocking";

    // Moving the ship far off puts the torpedo in the water on the next update: speed falls to 60,
    // the angle returns to saveAngle and no tween is left.
    putShipAt(-5000, -5000);
    torpedo->update(STEP);
    EXPECT_FALSE(torpedo->isAir);
    EXPECT_NEAR(speedOf(*torpedo), 60, 1e-9);
    EXPECT_DOUBLE_EQ(torpedo->angle, torpedo->saveAngle);
    EXPECT_EQ(platform::TweenService::runningCount(), 0) << "the rocking stops in the water";

    torpedo->end();
    putShipAt(FIRE_X - 100, FIRE_Y - 25);
    // The ended torpedo is back in its pool, so the next torpedo shot gets the same object, and it
    // must start its air phase again.
    auto again = fire(ClassInfo::of<BulletTorpedo>(), 2, 90).as<BulletTorpedo>();
    EXPECT_EQ(again, torpedo) << "the pooled torpedo is fired again";
    again->update(STEP);
    EXPECT_TRUE(again->isAir) << "re-firing restarts the air phase";
    EXPECT_NEAR(speedOf(*again), 60 * BulletTorpedo::AIR_SPEED_FACTOR, 1e-9);
}

TEST_F(BulletTest, TorpedoFiredAwayFromTheShipEntersTheWaterAtOnce) {
    auto torpedo = fire(ClassInfo::of<BulletTorpedo>(), 2, 0).as<BulletTorpedo>();
    torpedo->update(STEP);
    EXPECT_FALSE(torpedo->isAir);
    EXPECT_NEAR(speedOf(*torpedo), 60, 1e-9);
}

TEST_F(BulletTest, EndingStopsItsTweensWithoutCompletion) {
    putShipAt(FIRE_X - 100, FIRE_Y - 25);
    auto torpedo = fire(ClassInfo::of<BulletTorpedo>(), 2, 0).as<BulletTorpedo>();
    bool completed = false;
    // A 5-long alpha tween with a completion callback, then end() before it runs: after 100 more,
    // the tween is stopped at its end value and the callback never ran.
    platform::TweenService::tween(Ref<platform::Object>(torpedo), 5, {{"alpha", 0.0}}, false)
        ->onComplete([&completed] { completed = true; });
    torpedo->end();
    advanceTweens(100);
    EXPECT_FALSE(torpedo->exists);
    EXPECT_EQ(platform::TweenService::runningCount(), 0);
    EXPECT_DOUBLE_EQ(torpedo->alpha, 0) << "stopped tweens jump to their end";
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace unitstest
