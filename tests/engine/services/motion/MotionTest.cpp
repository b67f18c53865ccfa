/*
 * Checks the motion tweens that move a KsObject along a line, a quadratic or cubic curve or a
 * circle, with time fed in by run, which passes each step to the tween manager in order. The tests
 * pin down when the object is placed: one update behind the motion's own coordinates, except
 * exactly on the end. They also cover how speed mode turns a path length into a duration, the
 * curve-length measure, backward runs and when the object's immovable flag is set and cleared.
 */
#include <vector>

#include <gtest/gtest.h>

#include "../ServiceTestSupport.h"
#include "engine/core/KsObject.h"
#include "engine/services/KsTween.h"

namespace {

using kestrel::KsObject;
using kestrel::KsTween;
using kestrel::TweenOptions;
using platform::Ref;

class MotionTest : public servicetest::ServiceTest {
protected:
    // Starting at (-5, -5) makes any later (0, 0) proof that a motion placed the object.
    Ref<KsObject> object = platform::create<KsObject>(-5.0, -5.0, 10.0, 10.0);
    static void run(const std::vector<double>& steps) {
        for (double step : steps) KsTween::manager->update(step);
    }
    void expectAt(double x, double y, const char* when) const {
        EXPECT_NEAR(object->x, x, 1e-9) << when;
        EXPECT_NEAR(object->y, y, 1e-9) << when;
    }
};

TEST_F(MotionTest, ALinearMotionPlacesItsObjectOneUpdateLateThenExactlyAtTheEnd) {
    auto motion = KsTween::linearMotion(object, 0, 0, 100, 0, 2);
    run({0.5});
    // The motion's own x has already reached 25, a quarter of 100, while the object is only given
    // the point from the update before.
    EXPECT_DOUBLE_EQ(motion->x, 25);
    expectAt(0, 0, "first update: the start point");
    run({0.5});
    expectAt(25, 0, "second update: the previous position");
    run({1});
    expectAt(100, 0, "end");
}

TEST_F(MotionTest, SpeedModeTakesTheDurationFromThePathLength) {
    struct {
        const char* name;
        Ref<KsTween> motion;
        double duration;
    } cases[] = {
        {"line", KsTween::linearMotion(object, 0, 0, 100, 0, 50, false), 2},
        {"curve", KsTween::quadMotion(object, 0, 0, 30, 0, 100, 0, 25, false), 4},
        {"circle",
         KsTween::circularMotion(object, 0, 0, 10, 0, true, 20 * 3.141592653589793, false), 1},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.motion->duration, c.duration, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(cases[0].motion.as<kestrel::LinearMotion>()->get_distance(), 100);
}

TEST_F(MotionTest, QuadraticCurveLengths) {
    struct {
        const char* name;
        double ax, ay, bx, by, cx, cy, length;
    } cases[] = {
        {"arched", 0, 0, 50, 100, 100, 0, 147.89428575453212},
        {"flat, control inside", 0, 0, 30, 0, 100, 0, 100},
        {"flat, control halfway", 0, 0, 50, 0, 100, 0, 100},
        {"flat, control on the end", 0, 0, 100, 0, 100, 0, 100},
        {"flat, control on the start", 0, 0, 0, 0, 100, 0, 100},
        {"flat, control beyond the end", 0, 0, 150, 0, 100, 0, 125},
        {"a single point", 7, 7, 7, 7, 7, 7, 0},
    };
    // With the control point at 150 the curve's x is 300t - 200t², which peaks at 112.5 when t is
    // 0.75 and comes back to 100, so the length is 112.5 + 12.5 = 125: a stretch travelled back
    // over counts both ways.
    for (const auto& c : cases) {
        EXPECT_NEAR(kestrel::QuadMotion::curveLength(c.ax, c.ay, c.bx, c.by, c.cx, c.cy), c.length,
                    1e-3)
            << c.name;
    }
}

TEST_F(MotionTest, CurvesPassThroughTheirPoints) {
    auto quad = KsTween::quadMotion(nullptr, 0, 0, 50, 100, 100, 0, 2);
    auto cubic = KsTween::cubicMotion(nullptr, 0, 0, 0, 100, 100, 100, 100, 0, 2);
    // Centre (100, 100), radius 10, start angle 0, over 4 s; the circle's own x is already on the
    // start point 110 before any update, while the object has not moved.
    auto circle = KsTween::circularMotion(object, 100, 100, 10, 0, true, 4);
    expectAt(-5, -5, "not placed before the first update");
    EXPECT_DOUBLE_EQ(circle->x, 110);
    // At t = 0.5 the quadratic gives 0.5·50 + 0.25·100 = 50 for x and 0.5·100 = 50 for y; the
    // cubic gives 0.375·100 + 0.125·100 = 50 for x and 0.375·100 + 0.375·100 = 75 for y; the
    // circle has turned a quarter, from (110, 100) to (100, 110).
    run({1});
    EXPECT_DOUBLE_EQ(quad->x, 50);
    EXPECT_DOUBLE_EQ(quad->y, 50);
    EXPECT_DOUBLE_EQ(cubic->x, 50);
    EXPECT_DOUBLE_EQ(cubic->y, 75);
    EXPECT_NEAR(circle->x, 100, 1e-9);
    EXPECT_NEAR(circle->y, 110, 1e-9);
    run({3});
    expectAt(110, 100, "a full turn ends where it began");
}

TEST_F(MotionTest, ABackwardMotionRunsFromTheEndBackToTheStart) {
    KsTween::linearMotion(object, 0, 0, 100, 0, 2, true, TweenOptions{.type = KsTween::BACKWARD});
    run({0.5});
    expectAt(0, 0, "first update: the start point");
    // After 0.5 s the backward motion stood at 75, 100 less a quarter; the object shows that one
    // update later.
    run({0.5});
    expectAt(75, 0, "then from the end");
    run({1});
    expectAt(0, 0, "end");
}

TEST_F(MotionTest, TheObjectIsImmovableWhileMovedUntilCancelButNotAfterAStateSwitch) {
    auto motion = KsTween::linearMotion(object, 0, 0, 100, 0, 2);
    EXPECT_TRUE(object->immovable);
    motion->cancel();
    EXPECT_FALSE(object->immovable);

    KsTween::linearMotion(object, 0, 0, 100, 0, 2);
    // The switch does not clear the flag; after it is cleared by hand, a new 1 s motion run to its
    // end leaves it clear again.
    switchState();
    EXPECT_TRUE(object->immovable);

    object->set_immovable(false);
    KsTween::linearMotion(object, 0, 0, 100, 0, 1);
    run({1});
    EXPECT_FALSE(object->immovable);
}

}  // namespace
