/*
 * Checks KsPoint's pool and weak-point rules, its fast bearing and rotation approximations,
 * containment, rounding, matrix transforms, epsilon equality and debug text, then KsCallbackPoint.
 * A weak point is one taken with weak(). Operations that consume their argument give a weak
 * argument back to the shared pool, so several tests read _inPool afterwards to see which
 * operations did so.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/KsCallbackPoint.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "engine/math/util/KsDestroyUtil.h"
#include "engine/math/util/LabelValuePair.h"

using kestrel::KsCallbackPoint;
using kestrel::KsDestroyUtil;
using kestrel::KsPoint;
using kestrel::KsRect;
using kestrel::LabelValuePair;
using platform::Ref;

namespace {
// The KsPoint pool is static, so its length carries over between tests and is only compared as a
// before-and-after difference.
int poolLength() { return KsPoint::_pool().get_length(); }
}  // namespace

TEST(Point, GetWeakAndPutFollowThePoolRules) {
    Ref<KsPoint> p = KsPoint::get();
    EXPECT_EQ(p->x, 0);
    EXPECT_EQ(p->y, 0);
    EXPECT_FALSE(p->_inPool);
    int before = poolLength();
    p->putWeak();  // not weak: stays out
    EXPECT_EQ(poolLength(), before);
    // The second put is ignored: the pool grows by one, not two.
    p->put();
    p->put();
    EXPECT_EQ(poolLength(), before + 1);
    EXPECT_TRUE(p->_inPool);

    Ref<KsPoint> w = KsPoint::weak(3, 4);
    // The pool hands back last in, first out, so the point just put is the one weak() reuses.
    EXPECT_EQ(w, p);  // the most recently returned point comes back first
    EXPECT_TRUE(w->_weak);
    w->putWeak();
    EXPECT_TRUE(w->_inPool);
    EXPECT_FALSE(w->_weak);
}

TEST(Point, WeakArgumentsGoBackOnlyWhereTheOperationSaysSo) {
    Ref<KsPoint> p = KsPoint::get(1, 1);
    Ref<KsPoint> arg = KsPoint::weak(1, 2);
    // addPoint consumes its weak argument: (1, 1) plus (1, 2) gives (2, 3), and arg goes back to
    // the pool.
    p->addPoint(arg);
    EXPECT_EQ(p->x, 2);
    EXPECT_EQ(p->y, 3);
    EXPECT_TRUE(arg->_inPool);

    Ref<KsPoint> kept = KsPoint::weak(5, 6);
    // copyFrom reads the weak point but leaves it out of the pool, so the test puts it back
    // itself.
    p->copyFrom(kept);
    EXPECT_FALSE(kept->_inPool);
    EXPECT_EQ(p->x, 5);
    kept->put();

    Ref<KsPoint> self = KsPoint::weak(0, 0);
    Ref<KsPoint> other = KsPoint::weak(3, 4);
    // distanceTo gives back both weak points, the receiver included; (0, 0) to (3, 4) is the 3-4-5
    // triangle.
    EXPECT_EQ(self->distanceTo(other), 5);
    EXPECT_TRUE(self->_inPool);
    EXPECT_TRUE(other->_inPool);
    p->put();
}

TEST(Point, FastBearingIsExactAtMultiplesOf45Degrees) {
    struct Case {
        double x, y, bearing;
    } cases[] = {
        {0, -1, 0},  {1, 0, 90},    {0, 1, 180},   {-1, 0, -90}, {1, -1, 45},
        {1, 1, 135}, {-1, 1, -135}, {-1, -1, -45}, {0, 0, 0},    {2, 1, 120},
    };
    // Bearings run clockwise from straight up: (0, -1) is 0, (1, 0) is 90 and (-1, 0) is -90. A
    // zero offset gives 0. Off the 45-degree multiples the result is the approximation's, so (2,
    // 1) gives 120.
    for (const Case& c : cases) {
        Ref<KsPoint> origin = KsPoint::get();
        EXPECT_DOUBLE_EQ(origin->angleBetween(KsPoint::weak(c.x, c.y)), c.bearing)
            << c.x << "," << c.y;
        origin->put();
    }
}

TEST(Point, FastRotationGivesTheApproximationsValues) {
    struct Case {
        double angle, x, y, tolerance;
    } cases[] = {
        {0, 0.99999999, 0, 5e-9},
        {90, -1.5e-8, 0.99999999, 5e-9},
        {45, 0.70781, 0.70781, 5e-6},
        {360 + 45, 0.70781, 0.70781, 5e-6},
    };
    // The fast rotation does not give exact unit values: a zero angle leaves x at 0.99999999, and
    // 45 degrees gives about 0.70781 on each axis. 405 degrees lands on the same values as 45.
    for (const Case& c : cases) {
        Ref<KsPoint> p = KsPoint::get(1, 0);
        p->rotate(KsPoint::weak(0, 0), c.angle);
        EXPECT_NEAR(p->x, c.x, c.tolerance) << c.angle;
        EXPECT_NEAR(p->y, c.y, c.tolerance) << c.angle;
        p->put();
    }
    // The pivot is given back and the offset is measured from it.
    Ref<KsPoint> pivot = KsPoint::weak(10, 10);
    Ref<KsPoint> p = KsPoint::get(11, 10);
    // The offset (1, 0) from the pivot (10, 10) turns to (-1, 0), so the point ends near (9, 10).
    p->rotate(pivot, 180);
    EXPECT_NEAR(p->x, 9, 1e-6);
    EXPECT_NEAR(p->y, 10, 1e-6);
    EXPECT_TRUE(pivot->_inPool);
}

TEST(Point, RotationEndsForHugeAndNonFiniteAngles) {
    // Huge angles must still finish. 1e300 only needs x to stay near unit size, while 360e6 + 90
    // must land close to a quarter turn. An infinite angle yields NaN coordinates.
    Ref<KsPoint> p = KsPoint::get(1, 0);
    p->rotate(KsPoint::weak(), 1e300);
    EXPECT_LE(std::fabs(p->x), 1.01);
    p->set(1, 0);
    p->rotate(KsPoint::weak(), 360.0 * 1e6 + 90);  // far beyond a handful of turns
    EXPECT_NEAR(p->x, 0, 1e-3);
    EXPECT_NEAR(p->y, 1, 1e-3);
    p->set(1, 0);
    p->rotate(KsPoint::weak(), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(p->x));
    p->put();
}

TEST(Point, ContainmentFloorCeilTransformAndEquality) {
    Ref<KsPoint> p = KsPoint::get(10, 20);
    // Containment includes the far corner (10, 20). A NaN coordinate fails every comparison, so it
    // is never inside.
    EXPECT_TRUE(p->inCoords(0, 0, 10, 20));
    EXPECT_TRUE(p->inKsRect(KsRect::weak(0, 0, 10, 20)));
    p->set_x(NAN);
    EXPECT_FALSE(p->inKsRect(KsRect::weak(0, 0, 10, 20)));

    p->set(-1.5, 2.5);
    // floor and ceil round each axis toward negative or positive infinity: -1.5 goes to -2 or to
    // -1.
    p->floor();
    EXPECT_EQ(p->x, -2);
    EXPECT_EQ(p->y, 2);
    p->set(-1.5, 2.5);
    p->ceil();
    EXPECT_EQ(p->x, -1);
    EXPECT_EQ(p->y, 3);

    auto m = platform::make<platform::Matrix>(0, 1, -1, 0, 5, 0);
    p->set(1, 2);
    // With a = 0, b = 1, c = -1, d = 0, tx = 5 and ty = 0, the point (1, 2) maps to x = 0·1 − 1·2
    // + 5 = 3 and y = 1·1 + 0·2 + 0 = 1.
    p->transform(m);
    EXPECT_EQ(p->x, 3);
    EXPECT_EQ(p->y, 1);

    // equals allows a difference of 5e-8 on each axis but not one of 2e-7.
    EXPECT_TRUE(p->equals(KsPoint::weak(3 + 5e-8, 1 - 5e-8)));
    EXPECT_FALSE(p->equals(KsPoint::weak(3 + 2e-7, 1)));
    p->put();
}

TEST(Point, CopiesToAndFromPlatformPoints) {
    Ref<KsPoint> p = KsPoint::get();
    p->copyFromFlash(platform::make<platform::Point>(4, 5));
    EXPECT_EQ(p->x, 4);
    Ref<platform::Point> flash = p->copyToFlash();
    EXPECT_EQ(flash->y, 5);
    // When given a target, copyToFlash writes into it and returns that same shared point.
    EXPECT_EQ(p->copyToFlash(KsPoint::point()), KsPoint::point());
    p->put();
}

TEST(Point, CopyToTakesAPointWhenNoneIsGiven) {
    Ref<KsPoint> p = KsPoint::get(7, 8);
    // Without a target, copyTo takes a fresh point from get, a different object that is outside
    // the pool.
    Ref<KsPoint> copy = p->copyTo();
    EXPECT_NE(copy, p);
    EXPECT_EQ(copy->x, 7);
    EXPECT_EQ(copy->y, 8);
    EXPECT_FALSE(copy->_inPool);
    p->put();
    copy->put();
}

TEST(Point, DebugTextUsesRoundedValuesAndReturnsItsPairs) {
    Ref<KsPoint> p = KsPoint::get(1, 2);
    EXPECT_EQ(p->toString(), "(x: 1 | y: 2)");
    int pairs = LabelValuePair::_pool().get_length();
    p->set(1.23456, -3000000);
    // Values are rounded to three decimals, so 1.23456 shows as 1.235. The LabelValuePair objects
    // used to build the text all return to their pool, leaving its length unchanged.
    EXPECT_EQ(p->toString(), "(x: 1.235 | y: -3000000)");
    EXPECT_EQ(LabelValuePair::_pool().get_length(), pairs);
    p->put();
}

namespace {
// Records the name of each listener that fires, in call order, so the tests can count callbacks
// and check their order.
struct CallbackLog {
    std::vector<std::string> calls;
    KsCallbackPoint::Listener recorder(const std::string& name) {
        return [this, name](const Ref<KsPoint>&) { calls.push_back(name); };
    }
};
}  // namespace

TEST(CallbackPoint, OneCallbackServesXYAndSet) {
    CallbackLog log;
    auto point = platform::make<KsCallbackPoint>(log.recorder("f"));
    EXPECT_TRUE(log.calls.empty());  // construction fires nothing
    point->set_x(1);
    point->set_y(2);
    EXPECT_EQ(log.calls.size(), 2u);
    // With one callback, set fires it for x, for y and for the pair, taking the count from 2 to 5.
    point->set(3, 4);
    EXPECT_EQ(log.calls.size(), 5u);
}

TEST(CallbackPoint, ThreeCallbacksEachHaveTheirChange) {
    CallbackLog log;
    auto point =
        platform::make<KsCallbackPoint>(log.recorder("x"), log.recorder("y"), log.recorder("xy"));
    point->set_y(1);
    point->set(2, 3);
    // set fires the x callback, then y, then the combined one. The earlier set_y adds only the
    // first "y".
    EXPECT_EQ(log.calls, (std::vector<std::string>{"y", "x", "y", "xy"}));
}

TEST(CallbackPoint, NeverEntersThePoolAndDestroyDropsCallbacks) {
    CallbackLog log;
    auto point = platform::make<KsCallbackPoint>(log.recorder("f"));
    int before = poolLength();
    // Neither put nor KsDestroyUtil::put adds a callback point to the pool. After destroy, set
    // fires no callback.
    point->put();
    KsDestroyUtil::put(point);
    EXPECT_EQ(poolLength(), before);
    point->destroy();
    point->set(1, 1);
    EXPECT_TRUE(log.calls.empty());
}
