#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/KsState.h"
#include "engine/core/KsSubState.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/core/frontEnds/VCRFrontEnd.h"
#include "engine/debug/Console.h"
#include "engine/debug/KsDebugger.h"
#include "engine/math/KsPoint.h"
#include "engine/services/KsTween.h"
#include "engine/services/util/KsPath.h"
#include "engine/services/util/KsTimer.h"
#include "engine/system/ui/KsFocusLostScreen.h"
#include "platform/display/list/Stage.h"
#include "platform/display/text/TextField.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/tween/TweenService.h"
#include "support/HeadlessGameFixture.h"
#include "support/TestTweenClock.h"

namespace {

using kestrel::KsG;
using kestrel::KsGame;
using kestrel::KsState;
using platform::ClassInfo;
using platform::Ref;

// What the states and signals did, in order.
std::vector<std::string> journal;

// A state that counts its updates and writes its life events into the journal.
class LoopState : public KsState {
public:
    static inline int created = 0;
    // Called as any state of this kind is created.
    static inline std::function<void()> onCreate;
    // Called as any state of this kind is destroyed, after the state's own destroy.
    static inline std::function<void()> onDestroy;
    int updates = 0;
    double lastElapsed = 0;
    bool focusLostSeen = false;
    std::function<void()> onUpdate;

    void create() override {
        ++created;
        journal.push_back("create " + name());
        if (onCreate) onCreate();
    }
    void update(double elapsed) override {
        ++updates;
        lastElapsed = elapsed;
        KsState::update(elapsed);
        if (onUpdate) onUpdate();
    }
    void destroy() override {
        journal.push_back("destroy " + name());
        KsState::destroy();
        if (onDestroy) onDestroy();
    }
    void onFocusLost() override { focusLostSeen = true; }
    virtual std::string name() const { return "A"; }
};

class OtherState : public LoopState {
public:
    std::string name() const override { return "B"; }
};

void registerTestStates() {
    static bool done = false;
    if (done) return;
    done = true;
    ClassInfo::define<LoopState>("test.core.LoopState").parent<KsState>();
    ClassInfo::define<OtherState>("test.core.OtherState").parent<LoopState>();
}

// One piece of each kind of work a state can leave running: a timer, a tween and a delayed call
// on the platform's tween service, and a timer, a tween and a path of the engine's own. Each
// piece counts its calls under its kind; all of them would call within a quarter of a second.
class StartedWork {
public:
    using Calls = std::map<std::string, int>;

    void start(const Ref<KsState>& owner) {
        platform::TweenService::timer(0.1)->onComplete(counter("service timer"));
        platform::TweenService::tween(owner, 0.1, {}, false)->onComplete(counter("service tween"));
        platform::TweenService::tween(owner, 0.1, {}, false)
            ->delay(0.1)
            ->onComplete(counter("service delayed call"));
        auto timerDone = counter("engine timer");
        platform::make<kestrel::KsTimer>(
            0.05, [timerDone](const Ref<kestrel::KsTimer>&) { timerDone(); });
        auto tweenDone = counter("engine tween");
        kestrel::KsTween::num(
            0, 1, 0.05,
            kestrel::TweenOptions{.onComplete = [tweenDone](const auto&) { tweenDone(); }});
        // A path whose only node is where its object already is: it ends at its first update.
        auto nodes = std::make_shared<std::vector<Ref<kestrel::KsPoint>>>();
        nodes->push_back(kestrel::KsPoint::get(0, 0));
        auto path = platform::make<kestrel::KsPath>(
            platform::create<kestrel::KsObject>(0.0, 0.0, 0.0, 0.0), nodes);
        auto pathDone = counter("engine path");
        path->onComplete = [pathDone](const Ref<kestrel::KsPath>&) { pathDone(); };
    }

    // Every kind, each called once.
    static Calls eachOnce() {
        Calls all;
        for (const char* kind : {"service timer", "service tween", "service delayed call",
                                 "engine timer", "engine tween", "engine path"})
            all[kind] = 1;
        return all;
    }

    Calls calls;

private:
    std::function<void()> counter(const char* kind) {
        return [this, kind] { ++calls[kind]; };
    }
};

// Every way a state is ended by a switch: the game's own switch, a restart of the state (the
// debugger's button, the console's resetState) and a reset of the game.
const std::pair<const char*, std::function<void()>> WAYS_OF_ENDING_A_STATE[] = {
    {"switchState", [] { KsG::switchState(platform::create<OtherState>()); }},
    {"resetState", [] { KsG::resetState(); }},
    {"resetGame", [] { KsG::resetGame(); }},
};

class KsGameTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override {
        testsupport::bootEngineForTests();
        registerTestStates();
        journal.clear();
    }
    void TearDown() override {
        // What a test left on the tween service may call into its ended frame.
        platform::TweenService::reset();
        LoopState::onCreate = nullptr;
        LoopState::onDestroy = nullptr;
        testsupport::HeadlessGameTest::TearDown();
    }

    testsupport::HeadlessGame& startLoop(int updateRate = 61, int drawRate = 61) {
        testsupport::HeadlessGame::Options options;
        options.updateFramerate = updateRate;
        options.drawFramerate = drawRate;
        return start(ClassInfo::of<LoopState>(), options);
    }

    Ref<LoopState> loopState() { return headless().state().as<LoopState>(); }

    // Half a second of the game and of the tween service.
    void runHalfASecond() {
        for (int i = 0; i < 25; ++i) {
            testsupport::TestTweenClock::advance(20);
            headless().frameAfter(20);
        }
    }

    void typeInConsole(const std::string& line) {
        kestrel::Console& console = *headless().game().debugger->console;
        console._input->set_text(line);
        console.processCommand();
    }

    void listen(const Ref<kestrel::KsSignal0>& signal, const std::string& entry) {
        signal->add([entry] { journal.push_back(entry); });
    }
};

TEST_F(KsGameTest, RatesOf61GiveA16MsStepAnd31MsCap) {
    KsGame& game = startLoop().game();
    EXPECT_EQ(game._stepMS, 16);
    EXPECT_DOUBLE_EQ(game._stepSeconds, 0.016);
    EXPECT_EQ(game._maxAccumulation, 31);
    EXPECT_EQ(game._accumulator, 16);
    EXPECT_EQ(KsG::get_updateFramerate(), 62);
    EXPECT_EQ(KsG::drawFramerate, 61);
    EXPECT_EQ(headless().stage().get_frameRate(), 61);
}

struct FrameCase {
    int ms;
    int steps;
    int accumulator;
};

TEST_F(KsGameTest, AccumulatorRunsStepsOnlyAboveOneStepAndClampsStalls) {
    KsGame& game = startLoop().game();
    const std::vector<FrameCase> frames = {
        {16, 1, 15},   // 16 + 16 = 32, clamped to 31: one step
        {1, 0, 16},    // exactly one step's worth waits for the next frame
        {1, 1, 1},     // 17 > 16
        {500, 1, 15},  // a stall runs one step, not thirty
        {0, 0, 15},   {33, 1, 15},
    };
    for (const FrameCase& frame : frames) {
        const int before = loopState()->updates;
        headless().frameAfter(frame.ms);
        EXPECT_EQ(loopState()->updates - before, frame.steps) << "frame of " << frame.ms << " ms";
        EXPECT_EQ(game._accumulator, frame.accumulator) << "frame of " << frame.ms << " ms";
        EXPECT_EQ(game._elapsedMS, frame.ms);
    }
    EXPECT_DOUBLE_EQ(loopState()->lastElapsed, 0.016);
}

TEST_F(KsGameTest, FastUpdatesCatchUpUpToTheCap) {
    KsGame& game = startLoop(120, 30).game();
    EXPECT_EQ(game._stepMS, 8);
    EXPECT_EQ(game._maxAccumulation, 65);
    const int before = loopState()->updates;
    headless().frameAfter(100);
    // 65 ms capped, 8 ms steps while more than one step is left: floor((65 - 1) / 8) steps.
    EXPECT_EQ(loopState()->updates - before, 8);
    EXPECT_EQ(game._accumulator, 1);
}

TEST_F(KsGameTest, VariableStepUsesTheFrameTimeCappedByMaxElapsed) {
    startLoop();
    struct Case {
        double timeScale;
        int ms;
        double elapsed;
    };
    for (const Case& c :
         {Case{1.0, 250, 0.1}, Case{0.5, 250, 0.05}, Case{1.0, 40, 0.04}, Case{2.0, 30, 0.06}}) {
        KsG::fixedTimestep = false;
        KsG::timeScale = c.timeScale;
        const int before = loopState()->updates;
        headless().frameAfter(c.ms);
        EXPECT_EQ(loopState()->updates - before, 1);
        EXPECT_NEAR(KsG::elapsed, c.elapsed, 1e-12) << c.ms << " ms at scale " << c.timeScale;
    }
}

TEST_F(KsGameTest, FirstFocusInChangesNothingLaterPairPausesAndResumes) {
    testsupport::HeadlessGame& h = startLoop();
    int gained = 0;
    int lost = 0;
    KsG::signals->focusGained->add([&] { ++gained; });
    KsG::signals->focusLost->add([&] { ++lost; });

    h.frames(1);  // the backend's first frame brings the window's first focus-in
    EXPECT_EQ(gained, 0);
    EXPECT_TRUE(h.game()._onFocusFiredOnce);

    h.focus(false);
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(h.game()._lostFocus);
    EXPECT_EQ(h.stage().get_frameRate(), 10);
    ASSERT_TRUE(h.game()._focusLostScreen);
    EXPECT_TRUE(h.game()._focusLostScreen->get_visible());
    EXPECT_TRUE(loopState()->focusLostSeen);

    const int paused = loopState()->updates;
    h.frameAfter(100);
    h.frameAfter(100);
    EXPECT_EQ(loopState()->updates, paused);

    h.focus(true);
    EXPECT_EQ(gained, 1);
    EXPECT_EQ(h.stage().get_frameRate(), 61);
    EXPECT_FALSE(h.game()._focusLostScreen->get_visible());
    h.frameAfter(20);
    EXPECT_EQ(loopState()->updates, paused + 1);
}

TEST_F(KsGameTest, FocusInAfterAnEarlyFocusOutIsNeverIgnored) {
    testsupport::HeadlessGame& h = startLoop();
    // The window loses focus before the first focus-in arrived.
    h.game().onFocusLost(nullptr);
    const int paused = loopState()->updates;
    h.frameAfter(20);
    EXPECT_EQ(loopState()->updates, paused);

    h.game().onFocus(nullptr);
    EXPECT_FALSE(h.game()._lostFocus);
    EXPECT_EQ(h.stage().get_frameRate(), 61);
    h.frameAfter(20);
    EXPECT_EQ(loopState()->updates, paused + 1);
}

TEST_F(KsGameTest, WithoutAutoPauseLosingFocusKeepsTheLoopRunning) {
    testsupport::HeadlessGame& h = startLoop();
    h.frames(1);
    KsG::autoPause = false;
    int lost = 0;
    KsG::signals->focusLost->add([&] { ++lost; });
    h.focus(false);
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(loopState()->focusLostSeen);
    EXPECT_EQ(h.stage().get_frameRate(), 61);
    const int before = loopState()->updates;
    h.frameAfter(20);
    EXPECT_EQ(loopState()->updates, before + 1);
}

TEST_F(KsGameTest, VcrPauseHoldsStepsButNotSingleStepsOrPendingSwitches) {
    testsupport::HeadlessGame& h = startLoop();
    KsG::vcr->paused = true;
    const int before = loopState()->updates;
    h.frameAfter(20);
    EXPECT_EQ(loopState()->updates, before);

    KsG::vcr->stepRequested = true;
    h.frameAfter(20);
    EXPECT_EQ(loopState()->updates, before + 1);
    EXPECT_FALSE(KsG::vcr->stepRequested);
    h.frameAfter(20);
    EXPECT_EQ(loopState()->updates, before + 1);

    KsG::switchState(ClassInfo::of<OtherState>()->createInstance().as<KsState>());
    h.frameAfter(20);
    EXPECT_EQ(loopState()->name(), "B");
}

TEST_F(KsGameTest, SwitchSignalsThenDestroysOldThenCreatesNew) {
    testsupport::HeadlessGame& h = startLoop();
    listen(KsG::signals->stateSwitched, "switched");
    listen(KsG::signals->gameStarted, "started");
    listen(KsG::signals->preGameReset, "preReset");
    listen(KsG::signals->postGameReset, "postReset");
    journal.clear();

    // Requested during an update: the switch waits for the next update.
    loopState()->onUpdate = [] { KsG::switchState(platform::create<OtherState>()); };
    h.frameAfter(20);
    EXPECT_EQ(loopState()->name(), "A");
    EXPECT_TRUE(journal.empty());
    h.frameAfter(20);
    EXPECT_EQ(loopState()->name(), "B");
    EXPECT_EQ(journal, (std::vector<std::string>{"switched", "destroy A", "create B"}));

    // A reset starts the initial state again and is followed by the game-started signal.
    journal.clear();
    KsG::resetGame();
    h.frameAfter(20);
    EXPECT_EQ(loopState()->name(), "A");
    EXPECT_EQ(journal, (std::vector<std::string>{"preReset", "postReset", "switched", "destroy B",
                                                 "create A", "started"}));
}

// The platform's tween service runs on a listener of its own, beside the loop: the tweens,
// timers and delayed calls that a state started there end with the state, by whichever way it
// ends, while those of the state that replaces it, started as it is created, go on.
TEST_F(KsGameTest, EveryWayOfEndingAStateEndsItsTweenServiceWork) {
    for (const auto& [name, endState] : WAYS_OF_ENDING_A_STATE) {
        SCOPED_TRACE(name);
        testsupport::TestTweenClock::start();
        testsupport::HeadlessGame& h = startLoop();
        const Ref<LoopState> old = loopState();
        int oldCalls = 0;
        int freshCalls = 0;
        platform::TweenService::timer(0.5)->onComplete([&oldCalls] { ++oldCalls; });
        platform::TweenService::tween(old, 0.5, {}, false)->onComplete([&oldCalls] { ++oldCalls; });
        LoopState::onCreate = [&freshCalls] {
            platform::TweenService::timer(0.5)->onComplete([&freshCalls] { ++freshCalls; });
        };

        endState();
        h.frameAfter(20);
        LoopState::onCreate = nullptr;
        ASSERT_NE(loopState(), old);
        testsupport::TestTweenClock::advance(1000);
        EXPECT_EQ(oldCalls, 0);
        EXPECT_EQ(freshCalls, 1);
    }
}

// What the ending state starts while it is destroyed (a completion it fires, an effect it leaves
// behind) ends with it as well, by every way of ending it, while what the state that replaces
// it starts as it is created runs.
TEST_F(KsGameTest, WorkTheEndingStateStartsInItsDestroyEndsWithIt) {
    for (const auto& [name, endState] : WAYS_OF_ENDING_A_STATE) {
        SCOPED_TRACE(name);
        testsupport::TestTweenClock::start();
        testsupport::HeadlessGame& h = startLoop();
        const Ref<LoopState> old = loopState();
        StartedWork oldWork;
        StartedWork freshWork;
        LoopState::onDestroy = [&oldWork, old] { oldWork.start(old); };
        LoopState::onCreate = [this, &freshWork] { freshWork.start(loopState()); };

        endState();
        h.frameAfter(20);
        LoopState::onDestroy = nullptr;
        LoopState::onCreate = nullptr;
        ASSERT_NE(loopState(), old);
        runHalfASecond();
        EXPECT_EQ(oldWork.calls, StartedWork::Calls{});
        EXPECT_EQ(freshWork.calls, StartedWork::eachOnce());
    }
}

// Destroying the state that is running, as `call state.destroy` typed in the console does, ends
// the work it started, as a switch would: even when the state is typed back into existence, what
// it left behind never calls into its destroyed objects. Any other state destroyed leaves the
// running state's work alone.
TEST_F(KsGameTest, DestroyingTheRunningStateEndsItsWork) {
    testsupport::TestTweenClock::start();
    startLoop();
    StartedWork kept;
    kept.start(loopState());
    platform::create<OtherState>()->destroy();
    runHalfASecond();
    EXPECT_EQ(kept.calls, StartedWork::eachOnce());

    StartedWork ended;
    ended.start(loopState());
    typeInConsole("call state.destroy");
    EXPECT_FALSE(loopState()->exists);
    runHalfASecond();
    typeInConsole("set state.exists true");
    ASSERT_TRUE(loopState()->exists);
    runHalfASecond();
    EXPECT_EQ(ended.calls, StartedWork::Calls{});
}

// A state's own destroy may start work after its base class's destroy has ended what was
// running. The running state destroyed from the console ends that work too, once its whole
// destroy has returned, so nothing of it calls into the destroyed state, even once the state
// is typed back into existence.
TEST_F(KsGameTest, WorkARunningStatesDestroyStartsAfterItsBaseDestroyEndsWithIt) {
    testsupport::TestTweenClock::start();
    startLoop();
    StartedWork startedLate;
    const Ref<LoopState> running = loopState();
    LoopState::onDestroy = [&startedLate, running] { startedLate.start(running); };
    typeInConsole("call state.destroy");
    LoopState::onDestroy = nullptr;
    EXPECT_FALSE(running->exists);
    runHalfASecond();
    typeInConsole("set state.exists true");
    ASSERT_TRUE(running->exists);
    runHalfASecond();
    EXPECT_EQ(startedLate.calls, StartedWork::Calls{});
}

// The running state destroyed from the console (`call state.destroy`) never comes back: the
// game waits on it only until a switch, a restart of the state (the debugger's button, the
// console's resetState) or a reset of the game is asked for, which then takes effect at the
// next update. A state only killed can be revived, and the switch waits for it.
TEST_F(KsGameTest, ASwitchAskedForAfterTheRunningStateWasDestroyedTakesEffect) {
    for (const auto& [name, endState] : WAYS_OF_ENDING_A_STATE) {
        SCOPED_TRACE(name);
        testsupport::HeadlessGame& h = startLoop();
        const Ref<LoopState> destroyed = loopState();
        typeInConsole("call state.destroy");
        h.frameAfter(20);
        ASSERT_EQ(loopState(), destroyed);

        endState();
        h.frameAfter(20);
        h.frameAfter(20);
        ASSERT_NE(loopState(), destroyed);
        EXPECT_TRUE(loopState()->exists);
        EXPECT_GT(loopState()->updates, 0);
    }

    testsupport::HeadlessGame& h = startLoop();
    const Ref<LoopState> killed = loopState();
    killed->kill();
    KsG::switchState(platform::create<OtherState>());
    h.frameAfter(20);
    EXPECT_EQ(loopState(), killed);
    killed->revive();
    h.frameAfter(20);
    EXPECT_EQ(loopState()->name(), "B");
}

// The fixed step and its cap are fields that a line typed in the console can write: a step of
// no length, a negative one, or a cap far beyond what the rate setters give, must still let
// the frame end, with a bounded number of updates.
TEST_F(KsGameTest, UnusableStepOrCapWrittenByNameStillEndsTheFrame) {
    struct Case {
        const char* name;
        int stepMS;
        int maxAccumulation;
        int frameMS;
        int mostUpdates;
    };
    const Case cases[] = {
        {"a step of 0 ms", 0, 31, 20, 1},
        {"a negative step", -5, 31, 20, 1},
        {"a cap of a whole day in 1 ms steps", 1, 86400000, 86400000, KsGame::MAX_ACCUMULATION_MS},
        {"the largest cap in 1 ms steps", 1, std::numeric_limits<int>::max(), 100000000,
         KsGame::MAX_ACCUMULATION_MS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::HeadlessGame& h = startLoop();
        h.game()._stepMS = c.stepMS;
        h.game()._maxAccumulation = c.maxAccumulation;
        const Ref<LoopState> running = loopState();
        const int before = running->updates;
        running->onUpdate = [&running, before] {
            // A loop that does not end fails here instead of hanging the test.
            if (running->updates - before > 10000) throw std::runtime_error("updates without end");
        };
        ASSERT_NO_THROW(h.frameAfter(c.frameMS));
        EXPECT_GE(running->updates - before, 1);
        EXPECT_LE(running->updates - before, c.mostUpdates);
        running->onUpdate = nullptr;
    }
}

TEST_F(KsGameTest, ResetRestoresTheHubDefaultsButASwitchKeepsThem) {
    testsupport::HeadlessGame& h = startLoop();
    KsG::timeScale = 0.5;
    KsG::worldDivisions = 3;
    KsG::switchState(platform::create<OtherState>());
    h.frameAfter(20);
    EXPECT_EQ(KsG::timeScale, 0.5);
    EXPECT_EQ(KsG::worldDivisions, 3);
    KsG::resetGame();
    h.frameAfter(20);
    EXPECT_EQ(KsG::timeScale, 1.0);
    EXPECT_EQ(KsG::worldDivisions, 6);
}

TEST_F(KsGameTest, SubStateAsInitialStateIsRefused) {
    testsupport::HeadlessGame& h = startLoop();
    h.game()._initialState = ClassInfo::of<kestrel::KsSubState>();
    try {
        h.game().resetGame();
        FAIL() << "a sub-state was accepted as the game's state";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(),
                     "You can't set KsSubState class instance as the state for you game");
    }
}

TEST_F(KsGameTest, UnusableFrameRatesAreRefusedAndTheLoopGoesOn) {
    KsGame& game = startLoop().game();
    for (int rate : {0, 1001, -5000}) {
        KsG::set_updateFramerate(rate);
        EXPECT_EQ(game._stepMS, 16) << rate;
    }
    KsG::set_drawFramerate(0);
    EXPECT_EQ(KsG::drawFramerate, 61);
    EXPECT_EQ(game._maxAccumulation, 31);
    // A usable negative rate takes its size.
    KsG::set_updateFramerate(-100);
    EXPECT_EQ(game._stepMS, 10);
    const int before = loopState()->updates;
    headless().frameAfter(25);
    EXPECT_GT(loopState()->updates, before);
}

TEST_F(KsGameTest, ResizeKeepsTheLogicalSizeAndTellsListeners) {
    testsupport::HeadlessGame& h = startLoop();
    std::vector<int> sizes;
    KsG::signals->gameResized->add([&](int w, int hgt) {
        sizes.push_back(w);
        sizes.push_back(hgt);
    });
    h.backend().resizeWindow(1024, 768);
    EXPECT_EQ(sizes, (std::vector<int>{1024, 768}));
    EXPECT_EQ(KsG::width, 680);
    EXPECT_EQ(KsG::height, 512);
    EXPECT_EQ(h.game().get_x(), 2);
}

}  // namespace
