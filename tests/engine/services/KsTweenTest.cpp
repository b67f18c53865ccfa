/*
 * Tests KsTween through the ServiceTest fixture, whose recording callbacks log "start", "update"
 * and "complete" with the tween's scale at that moment. oneSecond builds a started one-second
 * tween and gives it to the manager, run feeds the manager one update per step in seconds, and
 * listed checks whether the manager still holds a tween. Each test checks the logged events, the
 * counters and the manager's list.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "engine/services/KsTween.h"
#include "engine/services/KsTweenManager.h"

namespace {

using kestrel::KsTween;
using kestrel::TweenOptions;
using platform::Ref;
using Events = std::vector<std::string>;

class KsTweenTest : public servicetest::ServiceTest {
protected:
    // A one-second tween of the given options, started and handed to the manager.
    Ref<KsTween> oneSecond(const TweenOptions& options) {
        auto tween = platform::make<KsTween>(recording(options));
        tween->duration = 1;
        tween->start();
        // add returns the tween it was given, so the caller can keep checking that tween.
        return KsTween::manager->add(tween);
    }
    // A linear search of the manager's internal list.
    static bool listed(const Ref<KsTween>& tween) {
        const auto& list = KsTween::manager->_tweens;
        return std::find(list.begin(), list.end(), tween) != list.end();
    }
    void run(const std::vector<double>& steps) {
        for (double step : steps) KsTween::manager->update(step);
    }
};

// Describes one case: the expected log, the expected execution count, the active flag and whether
// the manager still lists the tween.
struct TypeCase {
    const char* name;
    TweenOptions options;
    std::vector<double> steps;
    Events events;
    int executions;
    bool active;
    bool listed;
};

// In the one-shot case, steps of 0.5 and 0.6 reach 1.1 s, and the final step logs only "complete
// 1", which is clamped. In the loop-delay case, steps of 1, 0.25 and 0.5 leave 0.25 s of the
// second pass after the 0.5 s delay. A single step of 2 logs "start 2" before completing.
TEST_F(KsTweenTest, EachTypeEndsItsPassAsItSays) {
    // One case a row or two: the formatter would give each field a line.
    // clang-format off
    const TypeCase cases[] = {
        {"one-shot", {}, {0.5, 0.6}, {"start 0.5", "update 0.5", "complete 1"}, 1, false, false},
        {"persist", {.type = KsTween::PERSIST},
         {0.5, 0.6, 1}, {"start 0.5", "update 0.5", "complete 1"}, 1, false, true},
        {"looping", {.type = KsTween::LOOPING},
         {0.5, 0.5, 0.5}, {"start 0.5", "update 0.5", "complete 1", "start 0.5", "update 0.5"},
         1, true, true},
        {"backward persist (16 alone)", {.type = KsTween::BACKWARD},
         {0.25, 1}, {"start 0.75", "update 0.75", "complete 0"}, 1, false, true},
        {"looping with a loop delay", {.type = KsTween::LOOPING, .loopDelay = 0.5},
         {1, 0.25, 0.5}, {"start 1", "complete 1", "start 0.25", "update 0.25"}, 1, true, true},
        {"start delay holds the first pass", {.startDelay = 1},
         {0.5, 0.5, 0.5}, {"update 0", "start 0.5", "update 0.5"}, 0, true, true},
        {"a pass inside one update still starts", {}, {2}, {"start 2", "complete 1"}, 1, false,
         false},
        {"mixed kinds end as a one-shot", {.type = KsTween::PERSIST | KsTween::LOOPING},
         {1, 1}, {"start 1", "complete 1"}, 1, false, false},
    };
    // clang-format on
    for (const TypeCase& c : cases) {
        // The log and the manager are reset for each row so one case's tween cannot add events to
        // the next.
        events.clear();
        auto tween = oneSecond(c.options);
        run(c.steps);
        EXPECT_EQ(events, c.events) << c.name;
        EXPECT_EQ(tween->executions, c.executions) << c.name;
        EXPECT_EQ(tween->active, c.active) << c.name;
        EXPECT_EQ(listed(tween), c.listed) << c.name;
        KsTween::manager->clear();
    }
}

// The first pass starts 0.25 s after the one-second start delay at scale 0.25. The second pass
// runs backward, so 0.25 s into it the scale is 0.75 and it completes at 0. Two passes have
// finished and the direction has flipped back forward.
TEST_F(KsTweenTest, PingPongFlipsEveryPassAndUsesItsTwoDelays) {
    auto tween = oneSecond({.type = KsTween::PINGPONG, .startDelay = 1, .loopDelay = 0.5});
    run({0.5, 0.75, 0.75, 0.75, 1, 0.75});
    EXPECT_EQ(events, (Events{"start 0.25", "update 0.25", "complete 1", "start 0.75",
                              "update 0.75", "complete 0", "start 0.25", "update 0.25"}));
    EXPECT_EQ(tween->executions, 2);
    EXPECT_FALSE(tween->backward);
}

// At 0.5 s the eased scale is 0.5 * 0.5 = 0.25, yet the final step still completes at 1.
TEST_F(KsTweenTest, EasingShapesTheScaleButNotTheEnd) {
    auto tween = oneSecond({.ease = [](double t) { return t * t; }});
    run({0.5});
    EXPECT_DOUBLE_EQ(tween->scale, 0.25);
    run({0.75});
    EXPECT_EQ(events.back(), "complete 1");
}

// With no duration set, the tween logs nothing and stays inactive, but it stays in the manager's
// list.
TEST_F(KsTweenTest, AZeroDurationTweenNeverRuns) {
    auto tween = KsTween::manager->add(platform::make<KsTween>(recording()), true);
    run({1, 1});
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(tween->active);
    EXPECT_TRUE(listed(tween));
}

// A cancelled tween never logs "complete". It is marked finished, made inactive, dropped from the
// manager and loses its onComplete callback.
TEST_F(KsTweenTest, CancelEndsWithoutCompletion) {
    auto tween = oneSecond({});
    run({0.5});
    tween->cancel();
    run({1});
    EXPECT_EQ(events, (Events{"start 0.5", "update 0.5"}));
    EXPECT_TRUE(tween->finished);
    EXPECT_FALSE(tween->active);
    EXPECT_FALSE(listed(tween));
    EXPECT_FALSE(tween->onComplete);
}

// With a start delay of 1 and a duration of 2, 50% sits at 1 + 0.5 * 2 = 2 s. A delay of -1.5 is
// stored as 1.5, and the clock moves from 2 to 1.5.
TEST_F(KsTweenTest, PercentAndDelaysMoveTheClock) {
    auto tween = platform::make<KsTween>(TweenOptions{.startDelay = 1});
    tween->duration = 2;
    tween->start();
    tween->set_percent(0.5);
    EXPECT_DOUBLE_EQ(tween->_secondsSinceStart, 2);
    EXPECT_DOUBLE_EQ(tween->get_percent(), 0.5);
    // Before the first pass a longer start delay moves the clock by the extra wait.
    tween->set_startDelay(-1.5);
    EXPECT_DOUBLE_EQ(tween->startDelay, 1.5);
    EXPECT_DOUBLE_EQ(tween->_secondsSinceStart, 1.5);
}

// restart on an inactive tween only sets the waiting flag; making it active again resets the clock
// to 0 and clears the flag.
TEST_F(KsTweenTest, AnInactiveTweenRestartsWhenMadeActive) {
    auto tween = oneSecond({.type = KsTween::LOOPING});
    run({0.5});
    tween->set_active(false);
    tween->restart();
    EXPECT_TRUE(tween->_waitingForRestart);
    tween->set_active(true);
    EXPECT_EQ(tween->_secondsSinceStart, 0);
    EXPECT_FALSE(tween->_waitingForRestart);
}

// a and b both complete in the same walk and run their callbacks in order. The tween added by a's
// callback is not updated in that walk and is the only one left, so it logs its start on the next
// update.
TEST_F(KsTweenTest, TheManagerFinishesAfterTheWholeWalkInOrder) {
    Events order;
    auto a = oneSecond({});
    auto b = oneSecond({});
    a->onComplete = [&](const Ref<KsTween>&) {
        order.push_back("a");
        // Made during finish: not updated before the next engine update.
        auto late = platform::make<KsTween>();
        late->duration = 1;
        late->start();
        late->onStart = [&](const Ref<KsTween>&) { order.push_back("late"); };
        KsTween::manager->add(late);
    };
    b->onComplete = [&](const Ref<KsTween>&) { order.push_back("b"); };
    run({1});
    EXPECT_EQ(order, (Events{"a", "b"}));
    EXPECT_EQ(KsTween::manager->_tweens.size(), 1u);
    run({0.5});
    EXPECT_EQ(order, (Events{"a", "b", "late"}));
}

// After first cancels itself, the list holds last in first's old slot followed by second. second
// has advanced 0.5 s while last has not moved in this walk.
TEST_F(KsTweenTest, ATweenCancellingItselfLetsTheLastSkipThisWalk) {
    auto first = oneSecond({});
    auto second = oneSecond({});
    auto last = oneSecond({});
    first->onUpdate = [](const Ref<KsTween>& self) { self->cancel(); };
    run({0.5});
    EXPECT_EQ(KsTween::manager->_tweens, (std::vector<Ref<KsTween>>{last, second}));
    EXPECT_DOUBLE_EQ(second->_secondsSinceStart, 0.5);
    EXPECT_DOUBLE_EQ(last->_secondsSinceStart, 0);
}

// A state switch empties the list, makes every tween inactive and clears its callbacks without
// logging any "complete" event.
TEST_F(KsTweenTest, AStateSwitchRemovesAndDestroysEveryTween) {
    auto running = oneSecond({.type = KsTween::LOOPING});
    auto waiting = oneSecond({.startDelay = 5});
    run({0.5});
    events.clear();
    switchState();
    EXPECT_TRUE(KsTween::manager->_tweens.empty());
    for (const auto& tween : {running, waiting}) {
        EXPECT_FALSE(tween->active);
        EXPECT_FALSE(tween->onComplete);
    }
    EXPECT_TRUE(events.empty());
}

// Adding or removing null returns nothing and leaves the list empty. Removing a tween the manager
// never held still returns it, makes it inactive and clears its callbacks.
TEST_F(KsTweenTest, TheManagerIgnoresNullAndStillDestroysStrangers) {
    auto& manager = *KsTween::manager;
    EXPECT_FALSE(manager.add(Ref<KsTween>()));
    EXPECT_FALSE(manager.remove(nullptr));
    EXPECT_TRUE(manager._tweens.empty());

    auto stranger = platform::make<KsTween>(recording());
    stranger->duration = 1;
    stranger->start();
    EXPECT_EQ(manager.remove(stranger), stranger);
    EXPECT_FALSE(stranger->active);
    EXPECT_FALSE(stranger->onStart);
}

}  // namespace
