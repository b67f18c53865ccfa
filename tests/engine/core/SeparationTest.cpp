/*
 * Checks KsObject's separation of overlapping pairs. Each object's last position and its current
 * one give its movement during this update. separateX and separateY push movable objects apart on
 * one axis, set touching flags and change speeds, while separate runs both axes. An overlap counts
 * only up to the movement plus SEPARATE_BIAS. OneTileMap, a minimal tilemap subclass, shows that a
 * pair involving a map is handed to the map's overlapsWithCallback.
 */
#include <gtest/gtest.h>

#include "engine/core/KsObject.h"
#include "engine/extras/tile/KsBaseTilemap.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/Error.h"

namespace {

using kestrel::KsObject;
using platform::Ref;

class Separation : public ::testing::Test {
protected:
    void SetUp() override { KsObject::initClass(); }

    // An object of the given size that moved from (fromX, fromY) to (x, y) during this update.
    static Ref<KsObject> moved(double fromX, double fromY, double x, double y, double width = 10,
                               double height = 10) {
        auto o = platform::create<KsObject>(x, y, width, height);
        // Setting last after creation makes x minus fromX this update's movement, so moved(-5, 0,
        // 0, 0) moved 5 to the right.
        o->last->set(fromX, fromY);
        return o;
    }
};

TEST_F(Separation, OverlappingObjectsAtRestAreLeftAlone) {
    auto a = moved(0, 0, 0, 0);
    auto b = moved(5, 5, 5, 5);
    // Neither object moved, so the 5-pixel overlap exceeds movement 0 plus bias 4 and is left
    // alone.
    EXPECT_FALSE(KsObject::separate(a, b));
    EXPECT_EQ(a->touching | b->touching, KsObject::NONE);
    EXPECT_DOUBLE_EQ(a->x, 0);
}

TEST_F(Separation, AMovingObjectIsPushedOutOfAnImmovableOne) {
    auto a = moved(-5, 0, 0, 0);
    a->velocity->x = 50;
    a->elasticity = 0.5;
    auto wall = moved(8, 0, 8, 0);
    wall->immovable = true;
    wall->velocity->x = 3;

    // a's right edge went from 5 to 10, past the wall's left edge at 8: an overlap of 2, within 5
    // + 4, so a goes back 2. Its new speed is the wall's 3 minus its own 50 times elasticity 0.5,
    // which gives -22. The immovable wall stays put.
    EXPECT_TRUE(KsObject::separateX(a, wall));
    EXPECT_DOUBLE_EQ(a->x, -2);
    EXPECT_TRUE(a->touching & KsObject::RIGHT);
    EXPECT_TRUE(wall->touching & KsObject::LEFT);
    EXPECT_DOUBLE_EQ(a->velocity->x, 3 - 50 * 0.5);
    EXPECT_DOUBLE_EQ(wall->x, 8);
}

TEST_F(Separation, AnOverlapBeyondMovementPlusBiasIsNoCollision) {
    auto a = moved(-5, 0, 0, 0);
    auto wall = moved(0, 0, 0, 0);
    wall->immovable = true;
    EXPECT_FALSE(KsObject::separateX(a, wall));  // overlap 10 > 5 + 0 + 4
    EXPECT_EQ(a->touching | wall->touching, KsObject::NONE);

    KsObject::SEPARATE_BIAS = 6;  // read at every call
    EXPECT_TRUE(KsObject::separateX(a, wall));
    // SEPARATE_BIAS is static, so it is put back to 4 for the tests that follow.
    KsObject::SEPARATE_BIAS = 4;
}

struct ExchangeCase {
    const char* name;
    double mass1, mass2, elasticity, speed1, speed2;
    double expected1, expected2;
};

class SeparationExchange : public Separation, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(SeparationExchange, MovableObjectsShareTheOverlapAndExchangeSpeeds) {
    const ExchangeCase& c = GetParam();
    // a moves 4 right to span 2..12 and b moves 4 left to span 8..18.
    auto a = moved(-2, 0, 2, 0);
    auto b = moved(12, 0, 8, 0);
    a->mass = c.mass1;
    b->mass = c.mass2;
    a->elasticity = b->elasticity = c.elasticity;
    a->velocity->x = c.speed1;
    b->velocity->x = c.speed2;

    EXPECT_TRUE(KsObject::separateX(a, b)) << c.name;
    EXPECT_DOUBLE_EQ(a->x, -0.0) << c.name;  // overlap 4, each moved by 2
    EXPECT_DOUBLE_EQ(b->x, 10) << c.name;
    EXPECT_NEAR(a->velocity->x, c.expected1, 1e-9) << c.name;
    EXPECT_NEAR(b->velocity->x, c.expected2, 1e-9) << c.name;
}

// With equal masses, elasticity 0 leaves both at a common speed of 0, and elasticity 1 swaps their
// speeds.
INSTANTIATE_TEST_SUITE_P(Cases, SeparationExchange,
                         ::testing::Values(ExchangeCase{"inelastic", 1, 1, 0, 100, -100, 0, 0},
                                           ExchangeCase{"elastic", 1, 1, 1, 100, -100, -100, 100},
                                           // The heavier body's share dominates the common speed.
                                           ExchangeCase{"heavy", 4, 1, 0, 100, -100, 75, 75}));

TEST_F(Separation, OneWayPlatformsLetObjectsThroughFromTheClosedSide) {
    auto falling = moved(0, -5, 0, 0);
    falling->allowCollisions = KsObject::UP;
    auto platform = moved(0, 8, 0, 8);
    platform->immovable = true;
    // falling moved down 5, and its bottom at 10 overlaps the platform's top at 8 by 2. With
    // allowCollisions set to UP only, the pair is not resolved. With DOWN, falling lands at -2 on
    // the floor.
    EXPECT_FALSE(KsObject::separateY(falling, platform));
    EXPECT_EQ(falling->touching | platform->touching, KsObject::NONE);

    falling->allowCollisions = KsObject::DOWN;
    EXPECT_TRUE(KsObject::separateY(falling, platform));
    EXPECT_DOUBLE_EQ(falling->y, -2);
    EXPECT_TRUE(falling->isTouching(KsObject::FLOOR));
}

TEST_F(Separation, AnExactlyZeroOverlapSetsTouchingButReportsNothing) {
    // b moves right more slowly than a, so the swept boxes overlap while a's edge meets b's.
    auto a = moved(-5, 0, 0, 0);
    auto b = moved(9, 0, 10, 0);
    // a's right edge and b's left edge both sit at 10, so the overlap is 0: touching is set, but
    // nothing moves and false is returned.
    EXPECT_FALSE(KsObject::separateX(a, b));
    EXPECT_TRUE(a->touching & KsObject::RIGHT);
    EXPECT_TRUE(b->touching & KsObject::LEFT);
    EXPECT_DOUBLE_EQ(a->x, 0);
}

TEST_F(Separation, BothImmovableMeansNoWork) {
    auto a = moved(-5, 0, 0, 0);
    auto b = moved(8, 0, 8, 0);
    a->immovable = b->immovable = true;
    EXPECT_FALSE(KsObject::separate(a, b));
    EXPECT_EQ(a->touching | b->touching, KsObject::NONE);
}

TEST_F(Separation, AMovingPlatformCarriesWhatLandsOnIt) {
    for (bool drag : {true, false}) {
        auto player = moved(0, -5, 3, 0);
        player->collisonXDrag = drag;
        auto lift = moved(0, 8, 3, 8, 20, 10);
        lift->immovable = true;
        EXPECT_TRUE(KsObject::separateY(player, lift));
        // The lift moved 3 to the right during the update. With collisonXDrag, the landing player
        // is carried by that 3, from 3 to 6; otherwise its x is untouched.
        EXPECT_DOUBLE_EQ(player->x, drag ? 6 : 3);
        EXPECT_DOUBLE_EQ(player->y, -2);
    }
}

TEST_F(Separation, SeparateAlwaysRunsBothAxes) {
    // A diagonal approach: the x pass sweeps from the start-of-update y and misses, the y pass
    // (at the current x) catches it.
    auto a = moved(-5, -5, 0, 0);
    auto b = moved(8, 8, 8, 8);
    b->immovable = true;
    EXPECT_FALSE(KsObject::separateX(a, b));
    EXPECT_TRUE(KsObject::separate(a, b));
    EXPECT_DOUBLE_EQ(a->x, 0);
    EXPECT_DOUBLE_EQ(a->y, -2);
    // Only DOWN is set, since the x pass found no contact.
    EXPECT_EQ(a->touching, KsObject::DOWN);
}

using kestrel::KsBaseTilemap;

// A tilemap with one colliding tile under every object: it records how it was asked and
// resolves the object against that tile through the callback it was given.
class OneTileMap : public KsBaseTilemap {
public:
    Ref<KsObject> tile;
    bool flipped = false;
    int calls = 0;

    // Counts calls and records flip. Without a callback it only tests the tile against the object.
    // With one, it passes the tile on the side the map held in the separateX call.
    bool overlapsWithCallback(const Ref<KsObject>& object, const OverlapCallback& callback,
                              bool flip, const Ref<kestrel::KsPoint>&) override {
        ++calls;
        flipped = flip;
        if (!callback) return tile->overlaps(object);
        return flip ? callback(object, tile) : callback(tile, object);
    }
};

TEST_F(Separation, ATilemapOnEitherSideResolvesThePairTileByTile) {
    auto map = platform::create<OneTileMap>();
    // With the map second, the call is flipped so a stays first, and a is pushed back 2 just as by
    // a wall.
    EXPECT_EQ(map->kestrelType, kestrel::KsType::TILEMAP);
    map->tile = moved(8, 0, 8, 0);
    map->tile->immovable = true;

    auto a = moved(-5, 0, 0, 0);
    EXPECT_TRUE(KsObject::separateX(a, map));
    EXPECT_TRUE(map->flipped);
    EXPECT_DOUBLE_EQ(a->x, -2);

    auto b = moved(-5, 0, 0, 0);
    EXPECT_TRUE(KsObject::separateX(map, b));
    EXPECT_FALSE(map->flipped);

    map->immovable = true;
    a->immovable = true;
    int before = map->calls;
    EXPECT_FALSE(KsObject::separateX(a, map));  // both immovable: the map is not even asked
    EXPECT_EQ(map->calls, before);
}

TEST_F(Separation, OverlapTestsAgainstATilemapAreHandedToIt) {
    auto map = platform::create<OneTileMap>();
    map->tile = moved(0, 0, 0, 0);
    // Each overlaps call asks the map once, with no callback. The plain KsBaseTilemap throws
    // platform::Error instead.
    EXPECT_TRUE(moved(5, 5, 5, 5)->overlaps(map));
    EXPECT_FALSE(moved(50, 50, 50, 50)->overlaps(map));
    EXPECT_EQ(map->calls, 2);

    auto bare = platform::create<KsBaseTilemap>();
    EXPECT_THROW(moved(0, 0, 0, 0)->overlaps(bare), platform::Error);
}

}  // namespace
