/*
 * Tests the KsAngle and KsVelocity static helpers on FakeSprite and FakeTouch, which supply only
 * the fields those helpers read. A sprite's reference point is its position plus its origin, and
 * its screen point is its position minus a fixed scroll. Mouse reads go through the
 * KsEngineHooks::mouse hook, which a test sets and then resets to nullptr. Points made with weak
 * are expected back in the pool after helpers that consume them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/math/KsAngle.h"
#include "engine/math/KsVelocity.h"
#include "tests/engine/math/FakeSprite.h"

using kestrel::KsAngle;
using kestrel::KsEngineHooks;
using kestrel::KsPoint;
using kestrel::KsVelocity;
using platform::Ref;
using testsupport::FakeSprite;
using testsupport::FakeTouch;

namespace {
constexpr double PI = std::numbers::pi;
}

// angleLimit clamps to the given range: 50 becomes 30 and -50 becomes -30.
TEST(Angle, WrapAndLimit) {
    struct Case {
        double in, out;
    } wraps[] = {{180, 180}, {181, -180}, {-540, 180}, {190, -180}, {-190, 180}, {45, 45}};
    for (const Case& c : wraps) EXPECT_EQ(KsAngle::wrapAngle(c.in), c.out) << c.in;
    EXPECT_EQ(KsAngle::angleLimit(50, -30, 30), 30);
    EXPECT_EQ(KsAngle::angleLimit(-50, -30, 30), -30);
    EXPECT_DOUBLE_EQ(KsAngle::get_TO_DEG(), 57.29577951308232);
    EXPECT_DOUBLE_EQ(KsAngle::get_TO_RAD(), 0.017453292519943295);
}

// Angles here run with y downwards: a point 10 below is 90 degrees and one to the left is 180. The
// other sprite's reference point is (5 - 5, 5) = (0, 5), straight below, so the angle is pi/2
// radians.
TEST(Angle, BetweenSpritesPointsAndPointers) {
    auto sprite = FakeSprite::at(0, 0);
    Ref<KsPoint> below = KsPoint::weak(0, 10);
    EXPECT_DOUBLE_EQ(KsAngle::angleBetweenPoint(sprite, below, true), 90);
    EXPECT_FALSE(below->_inPool);  // not given back
    below->put();
    EXPECT_DOUBLE_EQ(KsAngle::angleBetweenPoint(sprite, platform::make<KsPoint>(-10, 0), true),
                     180);
    auto other = FakeSprite::at(5, 5);
    other->origin->set(-5, 0);
    EXPECT_DOUBLE_EQ(KsAngle::angleBetween(sprite, other), PI / 2);

    // A null sprite gives 0 without reading the mouse.
    EXPECT_EQ(KsAngle::angleBetweenMouse(Ref<FakeSprite>()), 0);
    KsEngineHooks::mouse = [] { return KsEngineHooks::MousePosition{10, 0, 0, 0}; };
    sprite->scrollX = 10;  // screen position (-10, 0): the mouse lies to the right
    EXPECT_DOUBLE_EQ(KsAngle::angleBetweenMouse(sprite, true), 0);
    KsEngineHooks::mouse = nullptr;
    // The sprite's screen point is (-10, 0) and the touch is at (0, -10): 10 right and 10 up, so
    // -45 degrees.
    auto touch = platform::make<FakeTouch>();
    touch->screenY = -10;
    EXPECT_DOUBLE_EQ(KsAngle::angleBetweenTouch(sprite, touch, true), -45);
}

// The table combines facing flags into diagonals: 0x0101 joins the -90 and 180 flags into -135,
// and all four flags together give 0. Without the degree flag the same angle comes in radians.
TEST(Angle, Facing) {
    struct Case {
        int facing;
        double degrees;
    } cases[] = {{0x0010, 0},   {0x1000, 90},  {0x0001, 180}, {0x0100, -90}, {0x0101, -135},
                 {0x0110, -45}, {0x1001, 135}, {0x1010, 45},  {0x1111, 0}};
    auto sprite = FakeSprite::at(0, 0);
    for (const Case& c : cases) {
        sprite->facing = c.facing;
        EXPECT_EQ(KsAngle::angleFromFacing(sprite, true), c.degrees) << c.facing;
        EXPECT_DOUBLE_EQ(KsAngle::angleFromFacing(sprite), c.degrees * PI / 180);
    }
}

// Polar coordinates are (length, degrees): (0, -5) is 5 long at -90. getCartesianCoords writes
// into the point it is given and returns that same point.
TEST(Angle, CoordinatesAndTables) {
    Ref<KsPoint> polar = KsAngle::getPolarCoords(0, -5);
    EXPECT_EQ(polar->x, 5);
    EXPECT_EQ(polar->y, -90);
    Ref<KsPoint> cartesian = KsAngle::getCartesianCoords(2, 90, polar);
    EXPECT_EQ(cartesian, polar);
    EXPECT_NEAR(cartesian->x, 0, 1e-12);
    EXPECT_NEAR(cartesian->y, 2, 1e-12);
    polar->put();

    // Only the table length and the first entry of each table are checked. A length of 0 leaves
    // the tables empty.
    KsAngle::sinCosGenerator(4);
    ASSERT_EQ(KsAngle::cosTable.size(), 4u);
    double c = 1 - PI / 4;
    EXPECT_DOUBLE_EQ(KsAngle::cosTable[0], c);
    EXPECT_DOUBLE_EQ(KsAngle::sinTable[0], 1 + c * PI / 4);
    KsAngle::sinCosGenerator(0);
    EXPECT_TRUE(KsAngle::sinTable.empty());
}

// The last argument is 1 second of elapsed time. With no acceleration, drag pulls toward 0 and
// stops at 0 rather than crossing it (3 - 5 gives 0). With acceleration, drag is not applied: 10 +
// 100 gives 110. A max of 100 caps either sign, and a max of 0 means no cap.
TEST(Velocity, ComputeVelocity) {
    struct Case {
        double velocity, acceleration, drag, max, expected;
    } cases[] = {
        {10, 0, 5, 0, 5},         {3, 0, 5, 0, 0},         {-3, 0, 5, 0, 0},
        {-10, 0, 5, 0, -5},       {10, 100, 1000, 0, 110}, {90, 20, 0, 100, 100},
        {-90, -20, 0, 100, -100}, {90, 20, 0, 0, 110},     {7, 0, 0, 5, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KsVelocity::computeVelocity(c.velocity, c.acceleration, c.drag, c.max, 1),
                  c.expected)
            << c.velocity << " " << c.acceleration << " " << c.drag << " " << c.max;
    }
}

// When a time is given it sets the speed: 100 pixels in 500 ms gives 200 per second, whatever the
// speed argument is.
TEST(Velocity, MovingAndAccelerating) {
    auto source = FakeSprite::at(0, 0);
    auto dest = FakeSprite::at(100, 0);
    KsVelocity::moveTowardsObject(source, dest, 60, 500);
    EXPECT_NEAR(source->velocity->x, 200, 1e-9);
    EXPECT_NEAR(source->velocity->y, 0, 1e-9);

    // The target lies to the left, so x acceleration is negative. The velocity of 200 left from
    // before is cleared to 0.
    Ref<KsPoint> target = KsPoint::weak(-10, 10);
    KsVelocity::accelerateTowardsPoint(source, target, 100, 50);
    EXPECT_TRUE(target->_inPool);
    EXPECT_LT(source->acceleration->x, 0);
    EXPECT_GT(source->maxVelocity->x, 0);
    EXPECT_EQ(source->velocity->x, 0);

    // Facing 0x0100 is -90 degrees in the facing table, so the velocity points up: (0, -10).
    Ref<KsPoint> up = KsVelocity::velocityFromFacing(
        [] {
            auto s = FakeSprite::at(0, 0);
            s->facing = 0x0100;
            return s;
        }(),
        10);
    EXPECT_NEAR(up->x, 0, 1e-12);
    EXPECT_NEAR(up->y, -10, 1e-12);
    up->put();

    // With the last argument false the velocity (1, 1) is kept. Angle 0 puts the whole
    // acceleration and max on x.
    source->velocity->set(1, 1);
    KsVelocity::accelerateFromAngle(source, 0, 10, 20, false);
    EXPECT_EQ(source->velocity->x, 1);
    EXPECT_EQ(source->acceleration->x, 10);
    EXPECT_EQ(source->maxVelocity->x, 20);
}
