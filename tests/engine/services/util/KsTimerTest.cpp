/*
 * Exercises KsTimer and the shared KsTimerManager reached through the static KsTimer::manager that
 * the ServiceTest fixture provides. Tests build or start timers and drive them with manager
 * updates, or with a timer's own update. They then read the fired count, the private _timeCounter,
 * finished, and whether the timer is still in the manager's _timers list. One counting callback
 * held by the fixture is shared by all timers of a test, so table-driven tests clear the manager
 * between rows. The last tests cover the per-update loop cap, construction without a manager, and
 * each manager's subscription to the state-switch signal.
 */
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "../ServiceTestSupport.h"
#include "engine/services/util/KsTimer.h"
#include "engine/services/util/KsTimerManager.h"

namespace {

using kestrel::KsTimer;
using platform::Ref;

class KsTimerTest : public servicetest::ServiceTest {
protected:
    int fired = 0;
    // Each call returns a new callback that bumps the fixture's fired count, so several timers in
    // one test add to one tally.
    kestrel::TimerCallback counter() {
        return [this](const Ref<KsTimer>&) { ++fired; };
    }
    // Searches the manager's private _timers list directly; true means the manager will still
    // update this timer.
    static bool listed(const Ref<KsTimer>& timer) {
        const auto& list = KsTimer::manager->_timers;
        return std::find(list.begin(), list.end(), timer) != list.end();
    }
};

// One row of the loop table: steps are the update lengths fed to the manager in order, and fired,
// counter and finished are the expected call count, leftover _timeCounter and end state.
struct LoopCase {
    const char* name;
    double time;
    int loops;
    std::vector<double> steps;
    int fired;
    double counter;
    bool finished;
};

TEST_F(KsTimerTest, LoopsFireOncePerWholeTimeAndCarryTheRemainder) {
    // Row two traced: a 1.25 s step over 0.5 s loops holds two whole loops, so two fire and 0.25 s
    // carries over. The next 0.25 s step brings the counter to 0.5 and fires the third and last
    // loop. Negative time and loops count by size, so 2 + 2 s over 2 s loops fires two of three
    // loops.
    const LoopCase cases[] = {
        {"one second, one loop", 1, 1, {0.6, 0.6}, 1, 0.2, true},
        {"half-second loops over one long step", 0.5, 3, {1.25}, 2, 0.25, false},
        {"the last loop on the next step", 0.5, 3, {1.25, 0.25}, 3, 0, true},
        {"negative values count by size", -2, -3, {2, 2}, 2, 0, false},
        {"zero time with a loop count fires them all", 0, 3, {0.016}, 3, 0.016, true},
        {"endless zero time fires once per update", 0, 0, {0.016, 0.016}, 2, 0.032, false},
        {"endless timer loops on", 2, 0, {2, 2, 2}, 3, 0, false},
    };
    for (const LoopCase& c : cases) {
        fired = 0;
        auto timer = platform::make<KsTimer>();
        timer->start(c.time, counter(), c.loops);
        for (double step : c.steps) KsTimer::manager->update(step);
        EXPECT_EQ(fired, c.fired) << c.name;
        EXPECT_NEAR(timer->_timeCounter, c.counter, 1e-12) << c.name;
        EXPECT_EQ(timer->finished, c.finished) << c.name;
        // A finished timer must also have left the manager's list, and a running one must stay in
        // it.
        EXPECT_EQ(listed(timer), !c.finished) << c.name;
        // Without clearing, timers from earlier rows would keep firing on later steps and inflate
        // the shared fired count.
        KsTimer::manager->clear();
    }
}

TEST_F(KsTimerTest, ProgressAndCountsAsItRuns) {
    // An endless two-second timer after 4.5 s has done two loops and is 0.5 s into the third.
    // Progress is therefore 0.5 / 2 = 0.25 with 1.5 s left, and with loops at 0 the loops-left
    // reading comes out as 0 - 2 = -2.
    auto timer = platform::make<KsTimer>(2.0, counter(), 0);
    KsTimer::manager->update(4.5);
    EXPECT_DOUBLE_EQ(timer->get_progress(), 0.25);
    EXPECT_DOUBLE_EQ(timer->get_timeLeft(), 1.5);
    EXPECT_DOUBLE_EQ(timer->get_elapsedTime(), 0.5);
    EXPECT_EQ(timer->get_elapsedLoops(), 2);
    EXPECT_EQ(timer->get_loopsLeft(), -2);

    // Cancelling freezes the readings and takes the timer off the list, so the next update changes
    // nothing.
    timer->cancel();
    KsTimer::manager->update(1);
    EXPECT_DOUBLE_EQ(timer->get_progress(), 0.25);
    EXPECT_EQ(timer->get_elapsedLoops(), 2);
    EXPECT_FALSE(listed(timer));

    // A zero-time timer reports progress 0 instead of a quotient by zero.
    EXPECT_EQ(platform::make<KsTimer>(0.0)->get_progress(), 0);
}

TEST_F(KsTimerTest, ResetRestartsAFinishedTimerWithItsOldSettings) {
    // Two half-second loops run out within one 1 s update; reset must put the timer back on the
    // list with the same time and loop count, so it fires two more.
    auto timer = platform::make<KsTimer>(0.5, counter(), 2);
    KsTimer::manager->update(1);
    ASSERT_TRUE(timer->finished);

    timer->reset();
    EXPECT_TRUE(listed(timer));
    KsTimer::manager->update(1);
    EXPECT_EQ(fired, 4);

    // An argument to reset replaces only the time; the loop count stays 2.
    timer->reset(3);
    EXPECT_EQ(timer->time, 3);
    EXPECT_EQ(timer->loops, 2);
}

TEST_F(KsTimerTest, DestroyDropsOnlyTheCallback) {
    // destroy removes the callback but leaves the timer counting: 2 s of a 1 s, two-loop timer
    // still finishes it without a single call.
    auto timer = platform::make<KsTimer>(1.0, counter(), 2);
    timer->destroy();
    KsTimer::manager->update(2);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(timer->finished);
}

TEST_F(KsTimerTest, ATimerStartedFromACallbackRunsInTheSamePass) {
    // The callback of first starts second, and the test expects second to be updated in that same
    // manager pass, reaching its one half-second loop and finishing.
    Ref<KsTimer> second = platform::make<KsTimer>();
    auto first = platform::make<KsTimer>(
        1.0, [&](const Ref<KsTimer>&) { second->start(0.5, counter(), 1); }, 0);
    KsTimer::manager->update(1);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(second->finished);
}

TEST_F(KsTimerTest, ACallbackRestartingItsTimerKeepsItRunning) {
    Ref<KsTimer> timer = platform::make<KsTimer>();
    // Calling reset from inside its own callback keeps the timer running. From the third call on
    // it no longer resets, so the last two of the five updates fire nothing.
    timer->start(1, [&](const Ref<KsTimer>& self) {
        if (++fired < 3) self->reset();
    });
    for (int i = 0; i < 5; ++i) KsTimer::manager->update(1);
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(timer->finished);
}

TEST_F(KsTimerTest, AStateSwitchDropsTimersAndARestartBringsThemBack) {
    // switchState empties the manager's list so the timer is not updated; reset adds it back and
    // it fires on the next whole second.
    auto timer = platform::make<KsTimer>(1.0, counter(), 0);
    switchState();
    EXPECT_TRUE(KsTimer::manager->_timers.empty());
    KsTimer::manager->update(1);
    EXPECT_EQ(fired, 0);

    timer->reset();
    KsTimer::manager->update(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(KsTimerTest, TheManagerSkipsPausedAndNegativeTimers) {
    // The manager skips a timer that is inactive or has a negative time, and the paused one does
    // not even advance its counter. After resuming it needs a full second to fire, and the
    // negative one is still skipped, which is why the count is 1.
    auto paused = platform::make<KsTimer>(1.0, counter());
    auto negative = platform::make<KsTimer>(1.0, counter());
    paused->active = false;
    negative->time = -1;
    KsTimer::manager->update(2);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(paused->_timeCounter, 0);

    paused->active = true;
    KsTimer::manager->update(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(KsTimerTest, AnEndlessNegativeTimerUpdatedDirectlyFiresOncePerUpdate) {
    // Updating the timer directly, unlike the manager path, runs a negative-time endless timer,
    // firing once for each update.
    auto timer = platform::make<KsTimer>(1.0, counter(), 0);
    timer->time = -1;
    timer->update(0.5);
    timer->update(0.5);
    EXPECT_EQ(fired, 2);
}

// However much time an update brings (a huge time scale) or however short a loop is (a time
// set by name), one update fires at most MAX_LOOPS_PER_UPDATE loops: a counted timer fires the
// rest in the next updates, an endless one lets the rest go. A time that is no number is not
// counted, and the timer runs on after it.
TEST_F(KsTimerTest, OneUpdateFiresABoundedNumberOfLoops) {
    // Rows traced: a 1e300 s step on an endless half-second timer fires only MOST loops and drops
    // the rest, so the next 0.5 s adds exactly one. Infinite and NaN steps fire nothing. A counted
    // timer of 2*MOST+500 tiny loops fires MOST per update, and the zero-length updates fire the
    // backlog.
    constexpr int MOST = KsTimer::MAX_LOOPS_PER_UPDATE;
    const double huge = 1e300;
    const double endless = std::numeric_limits<double>::infinity();
    const double none = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double time;
        int loops;
        std::vector<double> steps;
        // Cumulative call count expected after each step, index-aligned with steps.
        std::vector<int> firedAfterEach;
        bool finished;
    };
    const Case cases[] = {
        {"endless, a huge time", 0.5, 0, {huge, 0.5}, {MOST, MOST + 1}, false},
        {"endless, a tiny loop", 1e-300, 0, {0.016, 0.016}, {MOST, 2 * MOST}, false},
        {"endless, an endless time", 0.5, 0, {endless, 0.5}, {0, 1}, false},
        {"endless, no number", 0.5, 0, {none, 0.5}, {0, 1}, false},
        {"counted, a huge time", 0.5, 3, {huge}, {3}, true},
        {"counted, tiny loops",
         1e-9,
         2 * MOST + 500,
         {1, 0, 0},
         {MOST, 2 * MOST, 2 * MOST + 500},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        auto timer = platform::make<KsTimer>();
        timer->start(
            c.time,
            [&calls](const Ref<KsTimer>&) {
                // A loop without end fails here instead of hanging the test.
                if (++calls > 100 * MOST) throw std::runtime_error("loops without end");
            },
            c.loops);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            ASSERT_NO_THROW(timer->update(c.steps[i]));
            EXPECT_EQ(calls, c.firedAfterEach[i]) << "after update " << i;
            // The counter must stay finite after every step, even after an infinite or NaN step.
            EXPECT_TRUE(std::isfinite(timer->_timeCounter)) << "after update " << i;
        }
        EXPECT_EQ(timer->finished, c.finished);
        KsTimer::manager->clear();
    }
}

TEST_F(KsTimerTest, WithoutAManagerATimerStaysOutOfEveryList) {
    // The manager is set aside so the constructor sees none; restoring it afterwards must not put
    // the timer on its list.
    auto manager = KsTimer::manager;
    KsTimer::manager = nullptr;
    auto timer = platform::make<KsTimer>(1.0);
    EXPECT_FALSE(timer->_inManager);
    KsTimer::manager = manager;
    EXPECT_FALSE(listed(timer));
}

TEST_F(KsTimerTest, EachManagerLeavesTheStateSwitchSignalWhenDestroyed) {
    // Creating a manager binds its clear to the global stateSwitched signal through a weak
    // callback. has() matches a freshly built weak binding of the same object and method, and
    // destroy must remove that binding.
    auto& signal = *kestrel::KsG::signals->stateSwitched;
    auto timers = platform::make<kestrel::KsTimerManager>();
    auto tweens = platform::make<kestrel::KsTweenManager>();
    auto paths = platform::make<kestrel::KsPathManager>();
    using Listener = platform::Callback<void()>;
    const Listener listeners[] = {Listener::bindWeak(timers.get(), &kestrel::KsTimerManager::clear),
                                  Listener::bindWeak(tweens.get(), &kestrel::KsTweenManager::clear),
                                  Listener::bindWeak(paths.get(), &kestrel::KsPathManager::clear)};
    for (const auto& listener : listeners) EXPECT_TRUE(signal.has(listener));
    timers->destroy();
    tweens->destroy();
    paths->destroy();
    for (const auto& listener : listeners) EXPECT_FALSE(signal.has(listener));
}

}  // namespace
