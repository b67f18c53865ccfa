/*
 * Checks path tweens that carry an object through a list of pooled KsPoints, along straight
 * segments or chained quadratic curves, sharing the duration between pieces by length. The fixture
 * collects every point it takes in points and puts them back in TearDown before the base teardown.
 * through appends to that same vector and returns its address, so several calls in one test build
 * a single growing list. positions advances the tween manager once per step and records where the
 * object stands after each.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "../ServiceTestSupport.h"
#include "engine/core/KsObject.h"
#include "engine/math/KsPoint.h"
#include "engine/services/KsEase.h"
#include "engine/services/KsTween.h"
#include "platform/runtime/Error.h"

namespace {

using kestrel::KsObject;
using kestrel::KsPoint;
using kestrel::KsTween;
using kestrel::TweenOptions;
using platform::Ref;

class PathTweenTest : public servicetest::ServiceTest {
protected:
    Ref<KsObject> object = platform::create<KsObject>(0.0, 0.0, 10.0, 10.0);
    std::vector<Ref<KsPoint>> points;

    void TearDown() override {
        for (const auto& point : points) point->put();
        ServiceTest::TearDown();
    }
    // Appending rather than replacing means a later call extends the earlier points; the tween is
    // given a pointer to the fixture's vector.
    std::vector<Ref<KsPoint>>* through(std::initializer_list<std::pair<double, double>> list) {
        for (const auto& [x, y] : list) points.push_back(KsPoint::get(x, y));
        return &points;
    }
    // Positions of the object after each step.
    std::vector<std::pair<double, double>> positions(const std::vector<double>& steps) {
        std::vector<std::pair<double, double>> seen;
        for (double step : steps) {
            KsTween::manager->update(step);
            seen.emplace_back(object->x, object->y);
        }
        return seen;
    }
    using Positions = std::vector<std::pair<double, double>>;
};

TEST_F(PathTweenTest, ALinearPathSharesTheTimeByLength) {
    auto path = KsTween::linearPath(object, through({{0, 0}, {100, 0}, {100, 100}}), 2);
    // Two 100 px segments give a distance of 200, point fractions 0, 0.5 and 1, and a speed of 200
    // / 2 = 100 px per second.
    EXPECT_EQ(path->distance, 200);
    EXPECT_EQ(path->_pointT, (std::vector<double>{0, 0.5, 1}));
    EXPECT_DOUBLE_EQ(path->_speed, 100);
    // The object is on the new point in the same update: after 1.5 s it has covered 150 px, 100
    // along the first segment and 50 down the second.
    EXPECT_EQ(positions({0.5, 1, 0.5}), (Positions{{50, 0}, {100, 50}, {100, 100}}));
}

TEST_F(PathTweenTest, ABackwardLinearPathRunsFromItsLastPoint) {
    KsTween::linearPath(object, through({{0, 0}, {100, 0}, {100, 100}}), 2, true,
                        TweenOptions{.type = KsTween::BACKWARD});
    // Backward, 0.5 s covers 50 px back from the last point (100, 100), which gives (100, 50).
    EXPECT_EQ(positions({0.5, 1, 0.5}), (Positions{{100, 50}, {50, 0}, {0, 0}}));
}

TEST_F(PathTweenTest, AnOvershootingEaseExtendsTheCurrentSegment) {
    // Goes below 0 first: the index must not fall back before the first segment.
    KsTween::linearPath(object, through({{0, 0}, {100, 0}, {100, 100}}), 2, true,
                        TweenOptions{.ease = kestrel::KsEase::backIn});
    const auto seen = positions({0.2});
    EXPECT_LT(seen[0].first, 0);
    EXPECT_EQ(seen[0].second, 0);
}

TEST_F(PathTweenTest, AQuadPathWalksItsCurvesByLength) {
    auto path =
        KsTween::quadPath(object, through({{0, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 100}}), 4);
    EXPECT_EQ(path->_numSegs, 2);
    EXPECT_EQ(path->_curveT, (std::vector<double>{0, 0.5, 1}));
    EXPECT_EQ(positions({1, 2, 1}), (Positions{{50, 0}, {100, 50}, {100, 100}}));

    // Passing &points reuses the same five points for a second, backward path, after the first has
    // run its full 4 seconds.
    KsTween::quadPath(object, &points, 4, true, TweenOptions{.type = KsTween::BACKWARD});
    EXPECT_EQ(positions({1, 2, 1}), (Positions{{100, 50}, {50, 0}, {0, 0}}));
}

TEST_F(PathTweenTest, PathsRefuseTooFewPoints) {
    struct {
        const char* name;
        std::function<void()> make;
        const char* message;
    } cases[] = {
        {"linear, one point",
         [&] {
             KsTween::linearPath(object, through({{1, 1}}));
         },
         "A LinearPath must have at least 2 points to operate."},
        {"linear, no list", [&] { KsTween::linearPath(object, nullptr); },
         "A LinearPath must have at least 2 points to operate."},
        {"quad, four points",
         [&] {
             // Because through keeps appending, these three join the single point left from the
             // first case, making four points, an even count that a QuadPath refuses.
             KsTween::quadPath(object, through({{1, 1}, {2, 2}, {3, 3}}));
         },
         "A QuadPath must have at least 3 points to operate and number of points must be a odd."},
        {"empty point read", [] { platform::make<kestrel::LinearPath>()->getPoint(0); },
         "No points have been added to the path yet."},
    };
    for (const auto& c : cases) {
        try {
            c.make();
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const platform::Error& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
    // None of the refused paths is left registered with the manager.
    EXPECT_TRUE(KsTween::manager->_tweens.empty());
}

TEST_F(PathTweenTest, GetPointWrapsForwardOnly) {
    auto path = platform::make<kestrel::LinearPath>();
    path->addPoint(1, 1)->addPoint(2, 2)->addPoint(3, 3);
    // Index 5 on three points returns the point with x 3, the last one (5 mod 3 is 2, the last
    // index), while a negative index yields null.
    EXPECT_EQ(path->getPoint(5)->x, 3);
    EXPECT_FALSE(path->getPoint(-1));
}

TEST_F(PathTweenTest, DestroyGivesThePointsBack) {
    auto path = KsTween::linearPath(object, through({{0, 0}, {10, 0}}), 1);
    Ref<KsPoint> first = path->points[0];
    path->destroy();
    // The path's own first point goes back to the pool while the fixture's first point does not,
    // so the path holds points distinct from the ones it was given.
    EXPECT_TRUE(first->_inPool);
    EXPECT_FALSE(path->_last);
    EXPECT_FALSE(points[0]->_inPool);
}

}  // namespace
