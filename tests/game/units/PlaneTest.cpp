/*
 * Launches single planes into the battle's plane group and checks how they fly and how bullets
 * bring them down. Swoops are stepped with the fixture's tween clock, while turning back and hits
 * happen in the plane's own update. Score, sounds and shake are read from the shared battle and
 * fixture state after a hit.
 */
#include "game/units/UnitsFixture.h"
#include "game/Plane.h"
#include "game/bullets/BulletCannon.h"
#include "game/bullets/BulletGun.h"

namespace unitstest {
namespace {

using platform::ClassInfo;
using platform::Ref;

class PlaneTest : public UnitsTest {
protected:
    Ref<Plane> launch(double x, double y) {
        auto plane = platform::create<Plane>();
        plane->set_x(x);
        plane->set_y(y);
        battle->planeGroup->add(plane);
        return plane;
    }
    // Shots leave from the plane's centre, so they touch it on its next update.
    void shootAt(const Plane& plane, const ClassInfo* cls, int weapon, int count) {
        for (int i = 0; i < count; ++i) {
            battle->bulletManager->fireBulletType(plane.x + plane.width / 2,
                                                  plane.y + plane.height / 2, cls, 0, weapon);
        }
    }
    bool inPlaneGroup(const Ref<Plane>& plane) {
        for (int i = 0; i < battle->planeGroup->length; ++i) {
            if (battle->planeGroup->members.get(i).get() == plane.get()) return true;
        }
        return false;
    }
};

TEST_F(PlaneTest, SwoopsTowardTheMiddleBandAndBackBy50) {
    struct Case {
        double y;
        double swoop;
    };
    // From 383 the plane swoops down 80 to 463 and back 50 to 413; from 384 up 80 to 304 and back
    // down 50 to 354; from 0 down to 80, then 30.
    for (const Case& c : {Case{383, 80}, Case{384, -80}, Case{0, 80}}) {
        // SetUp runs again for each case, so every plane starts in a new battle.
        SetUp();
        auto plane = launch(300, c.y);
        plane->go();
        advanceTweens(1420);
        EXPECT_NEAR(plane->y, c.y + c.swoop, 1e-9) << "from " << c.y;
        advanceTweens(2000);
        EXPECT_NEAR(plane->y, c.y + c.swoop - c.swoop / 80 * 50, 1e-9) << "from " << c.y;
    }
}

TEST_F(PlaneTest, TurnsBackOutsideTheScreenAndNeverLeaves) {
    // From x -149, one update crosses -150, so the plane turns round, flips its x scale and is
    // placed at a y between -100 and height-50.
    auto plane = launch(-149, 200);
    const double speed = plane->speed;
    EXPECT_GE(speed, 4);
    EXPECT_LT(speed, 5);
    plane->update(STEP);
    EXPECT_TRUE(plane->inverted) << "turned back at x < -150";
    EXPECT_DOUBLE_EQ(plane->scale->x, -1);
    EXPECT_GE(plane->y, -100);
    EXPECT_LT(plane->y, G::height - 50);

    const double turnedAt = plane->x;
    plane->update(STEP);
    EXPECT_NEAR(plane->x, turnedAt + speed, 1e-9);
    EXPECT_TRUE(plane->exists);
    EXPECT_TRUE(inPlaneGroup(plane));
}

TEST_F(PlaneTest, OneBulletDownsItAndScoresOnce) {
    auto plane = launch(300, 200);
    // Of two gun shots at its centre, one downs the plane and the other flies on, and the score
    // rises by 1 only.
    shootAt(*plane, ClassInfo::of<bullets::BulletGun>(), 0, 2);
    plane->update(STEP);

    EXPECT_FALSE(plane->exists);
    EXPECT_FALSE(inPlaneGroup(plane));
    EXPECT_EQ(G::score, 1);
    EXPECT_EQ(inFlight(battle->bulletManager->bulletDCA), 1) << "the second bullet flies on";
    ASSERT_EQ(sounds->count("exploplane1"), 1);
    EXPECT_DOUBLE_EQ(sounds->played.front().volume, 0.33);
    EXPECT_TRUE(battle->onShake);
}

TEST_F(PlaneTest, CannonShellsPassItBy) {
    auto plane = launch(300, 200);
    // A cannon shell at the plane's centre does not hit it: the plane lives, the shell flies on
    // and nothing is scored.
    shootAt(*plane, ClassInfo::of<bullets::BulletCannon>(), 1, 1);
    plane->update(STEP);
    EXPECT_TRUE(plane->exists);
    EXPECT_EQ(inFlight(battle->bulletManager->bulletCannon), 1);
    EXPECT_EQ(G::score, 0);
}

}  // namespace
}  // namespace unitstest
