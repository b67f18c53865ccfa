/*
 * Checks the timer, tween and path managers together with the engine's shared signals. A dispatch
 * of stateSwitched empties all three managers, an update reaches only active timers, and destroy
 * removes a manager's subscription. Each test starts and ends with KsG::shutdown so managers from
 * one test do not react to another's signals.
 */
#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/services/KsPath.h"
#include "engine/services/KsPathManager.h"
#include "engine/services/KsTimer.h"
#include "engine/services/KsTimerManager.h"
#include "engine/services/KsTween.h"
#include "engine/services/KsTweenManager.h"
#include "engine/services/ServiceClasses.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::KsG;

// Counts update calls so the test can tell which timers the manager updated.
class CountingTimer : public kestrel::KsTimer {
public:
    int updates = 0;
    void update(double) override { ++updates; }
};

class ManagerPluginTest : public ::testing::Test {
protected:
    // The engine boot and class registration happen once for the whole suite, before any test.
    static void SetUpTestSuite() {
        testsupport::bootEngineForTests();
        kestrel::registerServiceClasses();
    }
    void SetUp() override { KsG::shutdown(); }
    void TearDown() override { KsG::shutdown(); }
};

// None of the managers is hooked up by the test, yet one dispatch of stateSwitched empties all
// three lists.
TEST_F(ManagerPluginTest, AStateSwitchDropsEveryRunningItem) {
    auto timers = platform::make<kestrel::KsTimerManager>();
    auto tweens = platform::make<kestrel::KsTweenManager>();
    auto paths = platform::make<kestrel::KsPathManager>();
    timers->add(platform::make<kestrel::KsTimer>());
    tweens->add(platform::make<kestrel::KsTween>());
    paths->add(platform::make<kestrel::KsPath>());
    KsG::signals->stateSwitched->dispatch();
    EXPECT_TRUE(timers->_timers.empty());
    EXPECT_TRUE(tweens->_tweens.empty());
    EXPECT_TRUE(paths->_paths.empty());
}

// The timer with active set to false gets no update call. After destroy, a weakly bound clear
// callback on this manager is no longer found on stateSwitched.
TEST_F(ManagerPluginTest, UpdatesActiveItemsAndUnsubscribesOnDestroy) {
    auto timers = platform::make<kestrel::KsTimerManager>();
    auto running = platform::make<CountingTimer>();
    auto stopped = platform::make<CountingTimer>();
    stopped->active = false;
    running->active = true;
    timers->add(running);
    timers->add(stopped);
    timers->update(0.016);
    EXPECT_EQ(running->updates, 1);
    EXPECT_EQ(stopped->updates, 0);

    timers->destroy();
    EXPECT_FALSE(KsG::signals->stateSwitched->has(
        platform::Callback<void()>::bindWeak(timers.get(), &kestrel::KsTimerManager::clear)));
}

}  // namespace
