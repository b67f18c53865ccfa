/*
 * Tests KsSwipe measurements on swipes built directly from two pooled points, with source ID -1
 * and a start time in ticks. get_duration reads the game clock when it is called, so each test
 * sets the ticks first.
 */
#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/input/KsSwipe.h"
#include "engine/math/KsPoint.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::KsG;
using kestrel::KsPoint;
using kestrel::KsSwipe;

class KsSwipeTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override { start(); }
    // The start time defaults to tick 0.
    platform::Ref<KsSwipe> swipe(double x0, double y0, double x1, double y1, double start = 0) {
        return platform::make<KsSwipe>(-1, KsPoint::get(x0, y0), KsPoint::get(x1, y1), start);
    }
};

// From (10, 10), an end at (13, 14) is 3 right and 4 down, so the distance is 5. An end at (9, 11)
// is one pixel each way, so the distance is about 1.41421.
TEST_F(KsSwipeTest, DistanceAndBearingFromPressToRelease) {
    struct Case {
        double endX, endY;
        double distance;
        double angle;
    };
    // From (10, 10); screen y grows downwards, 0 is up and angles grow clockwise.
    const Case cases[] = {
        {13, 14, 5, 141.43},  // the fast arctangent, not the exact 143.13
        {10, -10, 20, 0},    {30, 10, 20, 90},       {10, 30, 20, 180},  // not -180
        {-10, 10, 20, -90},  {9, 11, 1.41421, -135}, {9, 9, 1.41421, -45}, {10, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "end " << c.endX << ", " << c.endY);
        auto s = swipe(10, 10, c.endX, c.endY);
        EXPECT_NEAR(s->get_distance(), c.distance, 1e-4);
        EXPECT_NEAR(s->get_angle(), c.angle, 0.01);
    }
}

// (1250 - 1000) ms gives 0.25 s. With start -1 the duration is (1250 + 1) / 1000 = 1.251 s.
TEST_F(KsSwipeTest, DurationRunsFromThePressToTheGameClockAtRelease) {
    headless().game().ticks = 1250;
    EXPECT_DOUBLE_EQ(swipe(0, 0, 0, 0, 1000)->get_duration(), 0.25);
    // A source never seen pressed starts at -1.
    EXPECT_DOUBLE_EQ(swipe(0, 0, 0, 0, -1)->get_duration(), 1.251);
}

// The angle is printed to three decimals, while the distance and duration print as whole or short
// numbers.
TEST_F(KsSwipeTest, TextListsSourcePointsAndMeasures) {
    headless().game().ticks = 500;
    auto s = swipe(0, 0, 3, 4, 0);
    EXPECT_EQ(s->toString(),
              "(ID: -1 | start: (x: 0 | y: 0) | end: (x: 3 | y: 4) | distance: 5 | angle: "
              "141.429 | duration: 0.5)");
}

}  // namespace
