/*
 * Tests a flicker that toggles an object's visibility on a timer for a duration, then sets a
 * chosen end visibility and calls its completion callback. Each test installs its own
 * KsTimerManager as KsTimer::manager and advances it by hand through step, so toggles happen only
 * when a test steps. Running flickers sit in KsFlicker::_boundObjects keyed by the object's
 * pointer, and finished ones go back to KsFlicker::_pool. TearDown stops any flicker on the object
 * before the manager is dropped.
 */
#include <vector>

#include "engine/core/KsObject.h"
#include "engine/display/KsFlicker.h"
#include "engine/math/util/KsPool.h"
#include "engine/services/util/KsTimer.h"
#include "engine/services/util/KsTimerManager.h"
#include "text/TextWorld.h"

namespace texttest {
namespace {

using kestrel::KsFlicker;
using kestrel::KsObject;
using platform::Ref;

// Flickers driven by a timer manager of their own, stepped by hand.
class Flicker : public TextWorld {
protected:
    // The manager is installed before initClass and before any flicker is started, since each
    // flicker runs on a timer from it.
    void SetUp() override {
        TextWorld::SetUp();
        kestrel::KsTimer::manager = platform::create<kestrel::KsTimerManager>();
        KsFlicker::initClass();
        object = platform::create<KsObject>();
    }
    // Stopping comes first, while the manager the flicker's timer belongs to still exists.
    void TearDown() override {
        KsFlicker::stopFlickering(object);
        kestrel::KsTimer::manager = nullptr;
        TextWorld::TearDown();
    }

    // Calls update `times` times with the same step length each time.
    void step(double seconds, int times = 1) {
        for (int i = 0; i < times; ++i) kestrel::KsTimer::manager->update(seconds);
    }

    // Counters a flicker's callbacks write into; `visibleInProgress` records `visible` as each
    // progress callback sees it.
    struct Calls {
        int completions = 0;
        std::vector<bool> visibleInProgress;
    };
    // Both callbacks capture the Calls by reference, so the Calls must outlive the flicker; in
    // each test they are locals of the test body.
    KsFlicker::FlickerCallback onComplete(Calls& calls) {
        return [&calls](const Ref<KsFlicker>&) { ++calls.completions; };
    }
    KsFlicker::FlickerCallback onProgress(Calls& calls) {
        return [&calls](const Ref<KsFlicker>& flicker) {
            calls.visibleInProgress.push_back(flicker->object->visible);
        };
    }

    Ref<KsObject> object;
};

struct RunCase {
    const char* name;
    double duration;
    double interval;
    bool endVisibility;
    double step;
    int steps;
    int toggles;
    int completions;
    bool visibleAfter;
    bool stillFlickering;
};

class FlickerRun : public Flicker, public ::testing::WithParamInterface<RunCase> {};

// Toggles come to duration / interval rounded down: 1 / 0.04 gives 25, and 0.1 / 0.04 gives 2
// before completion.
TEST_P(FlickerRun, TogglesOncePerIntervalThenEnds) {
    const RunCase& c = GetParam();
    Calls calls;
    KsFlicker::flicker(object, c.duration, c.interval, c.endVisibility, true, onComplete(calls),
                       onProgress(calls));
    // A single step of 0.5 over an interval of 0.25 toggles twice, so several toggles can fall
    // within one update.
    step(c.step, c.steps);
    EXPECT_EQ(static_cast<int>(calls.visibleInProgress.size()), c.toggles);
    EXPECT_EQ(calls.completions, c.completions);
    EXPECT_EQ(object->visible, c.visibleAfter);
    EXPECT_EQ(KsFlicker::isFlickering(object), c.stillFlickering);
    // Each progress call sees the state just toggled to: hidden first, then alternating.
    for (std::size_t i = 0; i < calls.visibleInProgress.size(); ++i) {
        // Odd toggles show the object and even ones hide it; after an odd number of toggles in an
        // unfinished run the object is hidden.
        EXPECT_EQ(calls.visibleInProgress[i], i % 2 == 1) << "toggle " << i;
    }
}

// The zero and short duration cases both have a duration below one interval, and both toggle on
// every step until stopped.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlickerRun,
    ::testing::Values(
        RunCase{"DefaultTwentyFiveToggles", 1, 0.04, true, 0.04, 40, 25, 1, true, false},
        RunCase{"PartialIntervalTruncated", 0.1, 0.04, false, 0.04, 10, 2, 1, false, false},
        RunCase{"EndsHiddenWhenAsked", 1, 0.25, false, 0.25, 6, 4, 1, false, false},
        RunCase{"SeveralTogglesInOneLongStep", 1, 0.25, true, 0.5, 1, 2, 0, true, true},
        RunCase{"ZeroDurationRunsUntilStopped", 0, 0.25, true, 0.25, 9, 9, 0, false, true},
        RunCase{"ShortDurationRunsUntilStopped", 0.1, 0.25, true, 0.25, 3, 3, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Stopping shows the object again, removes the flicker and cancels its completion even though
// steps follow.
TEST_F(Flicker, StoppingLeavesTheObjectVisibleWithoutCallbacks) {
    Calls calls;
    KsFlicker::flicker(object, 1, 0.25, false, true, onComplete(calls));
    step(0.25);
    ASSERT_FALSE(object->visible);
    KsFlicker::stopFlickering(object);
    EXPECT_TRUE(object->visible);
    EXPECT_FALSE(KsFlicker::isFlickering(object));
    step(0.25, 8);
    EXPECT_EQ(calls.completions, 0);
    EXPECT_TRUE(object->visible);
}

// The second call passes false for forced restart, so the running flicker keeps its timer and its
// duration of 1 and completes after four steps of 0.25.
TEST_F(Flicker, SecondCallWithoutForceRestartIsIgnored) {
    Calls first;
    KsFlicker::flicker(object, 1, 0.25, true, true, onComplete(first));
    const Ref<KsFlicker> running = KsFlicker::_boundObjects.at(object.get());
    const Ref<kestrel::KsTimer> timer = running->timer;
    Calls second;
    KsFlicker::flicker(object, 5, 0.5, false, false, onComplete(second));
    EXPECT_EQ(running->timer, timer);
    EXPECT_EQ(running->duration, 1);
    step(0.25, 4);
    EXPECT_EQ(first.completions, 1);
    EXPECT_EQ(second.completions, 0);
}

// The first flicker toggled once before the restart; after it only the second one's callbacks run,
// 0.5 / 0.25 giving two toggles and one completion.
TEST_F(Flicker, ForcedRestartDropsTheFirstFlickersCallbacks) {
    Calls first;
    KsFlicker::flicker(object, 1, 0.25, true, true, onComplete(first), onProgress(first));
    step(0.25);
    Calls second;
    KsFlicker::flicker(object, 0.5, 0.25, true, true, onComplete(second), onProgress(second));
    EXPECT_TRUE(object->visible) << "the restart shows the object first";
    step(0.25, 8);
    EXPECT_EQ(first.visibleInProgress.size(), 1u);
    EXPECT_EQ(first.completions, 0);
    EXPECT_EQ(second.visibleInProgress.size(), 2u);
    EXPECT_EQ(second.completions, 1);
}

// While running, the flicker is out of the pool; two steps of 0.25 finish the 0.5 duration and it
// returns with its object and timer cleared.
TEST_F(Flicker, FlickersComeBackToThePool) {
    KsFlicker::flicker(object, 0.5, 0.25);
    EXPECT_EQ(KsFlicker::_pool->get_length(), 0);
    step(0.25, 2);
    EXPECT_EQ(KsFlicker::_pool->get_length(), 1);
    const Ref<KsFlicker> pooled = KsFlicker::_pool->get();
    EXPECT_EQ(pooled->object, nullptr);
    EXPECT_EQ(pooled->timer, nullptr);
}

// The guard restarts only on the first completion; the new flicker then hides on the next step and
// shows and ends on the one after.
TEST_F(Flicker, CompletionMayStartANewFlickerOnTheSameObject) {
    int restarts = 0;
    KsFlicker::FlickerCallback again = [&](const Ref<KsFlicker>& done) {
        if (restarts++ == 0) KsFlicker::flicker(done->object, 0.5, 0.25);
    };
    KsFlicker::flicker(object, 0.5, 0.25, true, true, again);
    step(0.25, 2);
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(KsFlicker::isFlickering(object)) << "the new flicker keeps running";
    step(0.25);
    EXPECT_FALSE(object->visible);
    step(0.25);
    EXPECT_TRUE(object->visible);
    EXPECT_FALSE(KsFlicker::isFlickering(object));
}

// An interval of 0 takes KsG::elapsed, here 0.125; elapsed is global, so it is put back to 0
// afterwards.
TEST_F(Flicker, IntervalOfZeroTakesTheStepLength) {
    kestrel::KsG::elapsed = 0.125;
    KsFlicker::flicker(object, 1, 0);
    EXPECT_EQ(KsFlicker::_boundObjects.at(object.get())->interval, 0.125);
    kestrel::KsG::elapsed = 0;
}

// With interval and elapsed both 0, one step of 0.016 must give at least one and at most 16
// toggles, and the flicker keeps running.
TEST_F(Flicker, IntervalThatStaysZeroCannotToggleWithoutEnd) {
    kestrel::KsG::elapsed = 0;
    Calls calls;
    KsFlicker::flicker(object, 0, 0, true, true, nullptr, onProgress(calls));
    step(0.016);
    EXPECT_GT(calls.visibleInProgress.size(), 0u);
    EXPECT_LE(calls.visibleInProgress.size(), 16u);
    EXPECT_TRUE(KsFlicker::isFlickering(object));
}

// 1e12 / 0.0625 is 1.6e13 loops; the timer's loop count must still come out positive, and one step
// of 0.125 toggles twice, leaving the object visible.
TEST_F(Flicker, HugeDurationKeepsAFiniteLoopCount) {
    KsFlicker::flicker(object, 1e12, 0.0625);
    const Ref<KsFlicker> running = KsFlicker::_boundObjects.at(object.get());
    EXPECT_GT(running->timer->loops, 0);
    step(0.125);
    EXPECT_TRUE(object->visible);  // two toggles
}

}  // namespace
}  // namespace texttest
