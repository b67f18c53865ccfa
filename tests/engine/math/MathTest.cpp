/*
 * Tests the KsMath static helpers: rounding, bounds, integer steps, comparisons,
 * point-in-rectangle checks and distances. Sprite distances use FakeSprite, whose reference point
 * is its position plus its origin. Mouse reads go through the KsEngineHooks::mouse hook, set by
 * the test and reset to nullptr. Points made with weak are expected back in the pool after use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/math/KsMath.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "tests/engine/math/FakeSprite.h"

using kestrel::KsEngineHooks;
using kestrel::KsMath;
using kestrel::KsPoint;
using kestrel::KsRect;
using platform::Ref;
using testsupport::FakeSprite;

// Halves round upward: 2.5 gives 3 and -2.5 gives -2. A precision of -1 still gives 8 for 7.7.
// Values in the millions and at 1e15 come back without drift.
TEST(Math, RoundDecimal) {
    struct Case {
        double value;
        int precision;
        double expected;
    } cases[] = {
        {1.2345, 2, 1.23}, {2.5, 0, 3},           {-2.5, 0, -2},
        {7.7, -1, 8},      {3000000, 3, 3000000}, {-3000000.0004, 3, -3000000},
        {1e15, 2, 1e15},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(KsMath::roundDecimal(c.value, c.precision), c.expected)
            << c.value << " at " << c.precision;
    }
}

// The lower bound is applied first and the upper bound last, so bound(5, 10, 0) goes to 10 and
// then to 0. An empty optional means no limit, and inBounds includes its ends.
TEST(Math, BoundsAndRanges) {
    EXPECT_EQ(KsMath::bound(5, 10, 0), 0);
    EXPECT_EQ(KsMath::bound(5), 5);
    EXPECT_EQ(KsMath::bound(-1, 0, std::nullopt), 0);
    EXPECT_TRUE(KsMath::inBounds(5, std::nullopt, 5));
    EXPECT_FALSE(KsMath::inBounds(5, 6, std::nullopt));
    EXPECT_EQ(KsMath::lerp(10, 20, 0.25), 12.5);
}

// maxAdd(8, 5, 10) caps 13 at 10, and without a given minimum the floor is 0. wrapValue wraps
// value + amount into [0, max): 2 - 5 = -3 gives 7, and -2000000000 gives 2 because 2000000000 = 7
// * 285714285 + 5.
TEST(Math, IntegerSteps) {
    EXPECT_EQ(KsMath::maxAdd(8, 5, 10), 10);
    EXPECT_EQ(KsMath::maxAdd(3, -5, 10), 0);
    EXPECT_EQ(KsMath::maxAdd(3, -5, 10, -10), -2);
    EXPECT_EQ(KsMath::wrapValue(8, 5, 10), 3);
    EXPECT_EQ(KsMath::wrapValue(2, -5, 10), 7);
    EXPECT_EQ(KsMath::wrapValue(-25, 0, 10), 5);
    EXPECT_EQ(KsMath::wrapValue(-2000000000, 0, 7), 2);  // bounded time for far negatives
    EXPECT_EQ(KsMath::wrapValue(5, 1, 0), 0);
}

// The default tolerance absorbs 0.1 + 0.2 but not 0.001. Zero counts as positive for signOf and
// sameSign, and isOdd and isEven ignore the fraction. getDecimals reports 10 for 1/3 and 0 for
// 1e-7.
TEST(Math, PredicatesAndComparisons) {
    EXPECT_TRUE(KsMath::equal(0.1 + 0.2, 0.3));
    EXPECT_FALSE(KsMath::equal(1, 1.001));
    EXPECT_TRUE(KsMath::equal(1, 1.001, 0.01));
    EXPECT_EQ(KsMath::signOf(0), 1);
    EXPECT_TRUE(KsMath::sameSign(0, 5));
    EXPECT_TRUE(KsMath::isOdd(-3.5));
    EXPECT_TRUE(KsMath::isEven(4.9));
    EXPECT_EQ(KsMath::numericComparison(1, 2), -1);
    EXPECT_EQ(KsMath::numericComparison(2, 1), 1);
    EXPECT_EQ(KsMath::numericComparison(2, 2), 0);
    EXPECT_EQ(KsMath::getDecimals(1.0 / 3), 10);
    EXPECT_EQ(KsMath::getDecimals(0.1), 1);
    EXPECT_EQ(KsMath::getDecimals(5), 0);
    EXPECT_EQ(KsMath::getDecimals(1e-7), 0);
    EXPECT_NEAR(KsMath::sinh(1), std::sinh(1), 1e-12);
}

// The far edges are inside, so (10, 20) is in a 10 by 20 rectangle but 10.1 is not. NaN is never
// inside.
TEST(Math, PointsInRectangles) {
    Ref<KsRect> rect = KsRect::get(0, 0, 10, 20);
    EXPECT_TRUE(KsMath::pointInKsRect(10, 20, rect));
    EXPECT_FALSE(KsMath::pointInKsRect(10.1, 20, rect));
    EXPECT_FALSE(KsMath::pointInCoordinates(NAN, 0, 0, 0, 1, 1));
    auto flash = platform::make<platform::Rectangle>(0, 0, 10, 20);
    EXPECT_TRUE(KsMath::pointInRectangle(10, 20, flash));
    EXPECT_FALSE(KsMath::pointInRectangle(-1, 20, flash));
    EXPECT_TRUE(KsMath::mouseInKsRect(false, nullptr));
    rect->put();
}

// Distances are cut to integers. (0, 0) to (6, 8) is 10, so the strict check fails and the
// inclusive one passes. With origin (1, 0) the span is sqrt(49 + 64) = sqrt(113), about 10.63,
// still 10. getDistance between points keeps the fraction, 2.5.
TEST(Math, DistancesFromSprites) {
    auto a = FakeSprite::at(0, 0);
    auto b = FakeSprite::at(6, 8);
    EXPECT_EQ(KsMath::distanceBetween(a, b), 10);
    EXPECT_FALSE(KsMath::isDistanceWithin(a, b, 10));
    EXPECT_TRUE(KsMath::isDistanceWithin(a, b, 10, true));
    b->origin->set(1, 0);                          // the reference point includes the origin
    EXPECT_EQ(KsMath::distanceBetween(a, b), 10);  // sqrt(113) truncated

    Ref<KsPoint> target = KsPoint::weak(3, 4);
    EXPECT_EQ(KsMath::distanceToPoint(a, target), 5);
    EXPECT_TRUE(target->_inPool);

    Ref<KsPoint> p1 = KsPoint::weak(0, 0), p2 = KsPoint::weak(0, 2.5);
    EXPECT_EQ(KsMath::getDistance(p1, p2), 2.5);
    EXPECT_TRUE(p1->_inPool && p2->_inPool);
}

// (0, 0) to (30, 40) is 50. The flag changes which of the hook's positions is tested, and only (5,
// 5) lies in the 10 by 10 rectangle.
TEST(Math, MouseReadsGoThroughTheHook) {
    KsEngineHooks::mouse = [] { return KsEngineHooks::MousePosition{30, 40, 5, 5}; };
    auto a = FakeSprite::at(0, 0);
    EXPECT_EQ(KsMath::distanceToMouse(a), 50);
    EXPECT_TRUE(KsMath::isDistanceToMouseWithin(a, 50, true));
    Ref<KsRect> rect = KsRect::get(0, 0, 10, 10);
    EXPECT_TRUE(KsMath::mouseInKsRect(true, rect));
    EXPECT_FALSE(KsMath::mouseInKsRect(false, rect));
    // The hook is global, so it is reset for later tests.
    KsEngineHooks::mouse = nullptr;
    rect->put();
}
