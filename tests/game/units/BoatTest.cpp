/*
 * Boats sail along one row of the battle, carry a deck turret that turns toward the ship, and are
 * checked against bullets fired straight into their middle. The fixture's launch puts a boat on
 * the row's height and layer and starts it; shootAt sends bullets through the bullet manager;
 * inLayer asks whether an object is still in that row's layer. Each case that loops calls SetUp
 * again, so it starts from a fresh battle, score and sound record. Only the row's boat layer and
 * its two flags are checked.
 */
#include "game/units/UnitsFixture.h"
#include "game/Boat.h"
#include "game/TurretBoat.h"
#include "game/bullets/BulletCannon.h"
#include "game/bullets/BulletGun.h"

namespace unitstest {
namespace {

using platform::ClassInfo;
using platform::Ref;

// Every boat of these tests sails on this row, and inLayer looks only at this row's layer.
constexpr int ROW = 5;

class BoatTest : public UnitsTest {
protected:
    // go() comes after the position and the layer are set; the test below expects the turret to be
    // found in the same layer.
    Ref<Boat> launch(bool inverted, double x) {
        auto boat = platform::create<Boat>(inverted);
        boat->set_y(battle->rowBoat[ROW].y);
        boat->set_x(x);
        boat->row = ROW;
        battle->zGroups[ROW]->add(boat);
        boat->go();
        return boat;
    }
    // Fires `count` bullets of the class from the boat's middle, so that they overlap it.
    void shootAt(const Boat& boat, const ClassInfo* cls, int weapon, int count) {
        for (int i = 0; i < count; ++i) {
            // All the bullets start at the same point, so every one of them overlaps the boat in
            // the same update.
            battle->bulletManager->fireBulletType(boat.x + boat.width / 2, boat.y + boat.height / 2,
                                                  cls, 0, weapon);
        }
    }
    // Compares raw pointers and walks the layer's length, so emptied slots count as misses.
    bool inLayer(const Ref<kestrel::KsBasic>& object) {
        const auto& layer = battle->zGroups[ROW];
        for (int i = 0; i < layer->length; ++i) {
            if (layer->members.get(i).get() == object.get()) return true;
        }
        return false;
    }
};

TEST_F(BoatTest, SailsAlongItsRowWithItsTurretTowardTheBow) {
    struct Case {
        bool inverted;
        double direction;
        double minSpeed, maxSpeed;
        double scaleX;
    };
    // A plain boat sails left (direction -1) at a speed in [1.2, 1.6) with scale 1; an inverted
    // one sails right, slower, and mirrored (scale -1).
    for (const Case& c : {Case{false, -1, 1.2, 1.6, 1}, Case{true, 1, 0.9, 1.2, -1}}) {
        SetUp();
        auto boat = launch(c.inverted, 300);
        const double rowY = battle->rowBoat[ROW].y;
        EXPECT_DOUBLE_EQ(boat->y, rowY - 7) << "bobbing starts at the top";
        EXPECT_TRUE(inLayer(boat->turret));
        for (int i = 0; i < 10; ++i) boat->update(STEP);

        EXPECT_GE(boat->speed, c.minSpeed);
        EXPECT_LT(boat->speed, c.maxSpeed);
        // For example, at speed 1.4, ten steps take the boat from 300 to 300 - 10 × 1.4 = 286.
        EXPECT_NEAR(boat->x, 300 + c.direction * 10 * boat->speed, 1e-9);
        EXPECT_DOUBLE_EQ(boat->scale->x, c.scaleX);
        // The turret sits 37 px from the hull's middle toward the bow, so it sits left of the
        // middle when the boat sails left.
        EXPECT_DOUBLE_EQ(boat->turret->x, boat->x + boat->width / 2 + c.direction * 37);
        EXPECT_DOUBLE_EQ(boat->turret->y, boat->y + 5 + boat->height / 2);

        // Only the tweens advance here: the bobbing runs on them, not on update.
        advanceTweens(1500);
        EXPECT_NEAR(boat->y, rowY, 0.5) << "and sinks back to its row";
    }
}

TEST_F(BoatTest, TwoShellsSinkItAndScoreOnce) {
    struct Case {
        int shells;
        int pv;
        bool sunk;
        int score;
        int shellsFlying;
    };
    // A shell costs 10 of 20 hit points; a third shell in the same update finds the boat already
    // sunk.
    const Case cases[] = {
        {1, 10, false, 0, 0},
        {2, 0, true, 15, 0},
        {3, 0, true, 15, 1},  // the third shell of the same update flies on
    };
    for (const Case& c : cases) {
        SetUp();
        auto boat = launch(false, 300);
        shootAt(*boat, ClassInfo::of<bullets::BulletCannon>(), 1, c.shells);
        boat->update(STEP);

        EXPECT_EQ(boat->pv, c.pv) << c.shells << " shells";
        EXPECT_EQ(boat->exists, !c.sunk) << c.shells << " shells";
        EXPECT_EQ(G::score, c.score) << c.shells << " shells";
        EXPECT_EQ(inFlight(battle->bulletManager->bulletCannon), c.shellsFlying);
        const int explosions = sounds->count("exploboat1") + sounds->count("exploboat2");
        EXPECT_EQ(explosions, c.sunk ? 1 : 0);
        if (c.sunk) {
            const auto& played = sounds->played.front();
            // The volume depends on which of the two explosion sounds was picked: 0.45 for
            // exploboat1 and 0.65 for exploboat2.
            EXPECT_DOUBLE_EQ(played.volume, played.id == "exploboat1" ? 0.45 : 0.65);
            EXPECT_FALSE(inLayer(boat)) << "removed from its layer";
            EXPECT_FALSE(inLayer(boat->turret));
            EXPECT_FALSE(battle->rowBoat[ROW].flag2) << "its row is freed";
            EXPECT_TRUE(battle->rowBoat[ROW].flag1) << "the spawner's timer frees the other flag";
            EXPECT_TRUE(battle->onShake);
        }
    }
}

TEST_F(BoatTest, SailingOutEndsItWithoutScoreOrSound) {
    struct Case {
        bool inverted;
        double x;
        bool releasedFlag1;
    };
    // 149.5 px beyond either edge, one step of the boat carries it off the screen.
    for (const Case& c : {Case{false, -149.5, false}, Case{true, G::width + 149.5, true}}) {
        SetUp();
        auto boat = launch(c.inverted, c.x);
        boat->update(STEP);
        EXPECT_FALSE(boat->exists);
        EXPECT_FALSE(boat->turret->exists);
        EXPECT_FALSE(inLayer(boat));
        EXPECT_EQ(G::score, 0);
        EXPECT_TRUE(sounds->played.empty());
        EXPECT_TRUE(battle->onShake) << "the full explosion, shake included";
        // A plain boat frees flag2 and keeps flag1; an inverted one frees flag1 and keeps flag2.
        EXPECT_EQ(battle->rowBoat[ROW].flag1, !c.releasedFlag1);
        EXPECT_EQ(battle->rowBoat[ROW].flag2, c.releasedFlag1);
    }
}

TEST_F(BoatTest, DeckTurretPointsAtTheShipsMiddle) {
    auto boat = launch(false, 300);
    boat->update(STEP);
    const auto& turret = boat->turret;
    const double pivotX = turret->x + turret->origin->x;
    const double pivotY = turret->y + turret->origin->y;
    const auto& ship = battle->ship;
    struct Case {
        double dx, dy, angle;
    };
    // Angles are in degrees with y growing downward, so a ship 100 px below the pivot gives 90.
    for (const Case& c :
         {Case{0, 100, 90}, Case{-100, 0, 180}, Case{100, 0, 0}, Case{0, -100, -90}}) {
        // Places the ship's centre at the offset from the turret's pivot.
        ship->set_x(pivotX + c.dx - ship->get_width() / 2);
        ship->set_y(pivotY + c.dy - ship->get_height() / 2);
        turret->update(STEP);
        EXPECT_NEAR(turret->angle, c.angle, 1e-9) << c.dx << ", " << c.dy;
    }
}

TEST_F(BoatTest, AntiAircraftBulletsPassOver) {
    auto boat = launch(false, 300);
    shootAt(*boat, ClassInfo::of<bullets::BulletGun>(), 0, 2);
    boat->update(STEP);
    EXPECT_EQ(boat->pv, Boat::HIT_POINTS);
    EXPECT_EQ(inFlight(battle->bulletManager->bulletDCA), 2);
}

}  // namespace
}  // namespace unitstest
