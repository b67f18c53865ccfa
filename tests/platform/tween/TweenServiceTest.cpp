#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/AnonObject.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Reflect.h"
#include "platform/tween/TweenService.h"

using namespace platform;

namespace {

// A tween target with the kinds of members games tween: a plain Float field, an Int field
// and a property whose setter does work of its own.
struct Mover : Object {
    double x = 0;
    int count = 0;
    double _alpha = 1;
    int alphaWrites = 0;
    double get_alpha() { return _alpha; }
    double set_alpha(double v) {
        ++alphaWrites;
        return _alpha = v;
    }
};

double clockMs = 0;
double testClock() { return clockMs; }

class TweenServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ClassInfo::define<Mover>("test.Mover")
            .field("x", &Mover::x)
            .field("count", &Mover::count)
            .property("alpha", &Mover::get_alpha, &Mover::set_alpha);
        TweenService::setClock(&testClock);
    }
    void SetUp() override {
        TweenService::reset();
        clockMs = 0;
        TweenService::update(clockMs);
    }
    void TearDown() override { TweenService::reset(); }

    // Moves the clock on and runs one service frame.
    void frameAt(double ms) {
        clockMs = ms;
        TweenService::update(clockMs);
    }

    Ref<Mover> mover = make<Mover>();
    std::vector<std::string> log;
};

TEST_F(TweenServiceTest, LinearTweenReachesItsEndAndCompletesOnce) {
    int completions = 0;
    TweenService::tween(mover, 1.0, {{"x", 100}})->ease(&Linear::easeNone)->onComplete([&] {
        ++completions;
    });
    frameAt(250);
    EXPECT_DOUBLE_EQ(mover->x, 25);
    frameAt(1000);
    EXPECT_DOUBLE_EQ(mover->x, 100);
    EXPECT_EQ(completions, 1);
    frameAt(2000);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(TweenService::runningCount(), 0);
}

TEST_F(TweenServiceTest, WritesGoThroughSettersAndIntFieldsKeepTheIntegerPart) {
    TweenService::tween(mover, 1.0, {{"alpha", 0}, {"count", 80}})->ease(&Linear::easeNone);
    frameAt(510);
    EXPECT_NEAR(mover->_alpha, 0.49, 1e-9);
    EXPECT_EQ(mover->alphaWrites, 1);
    EXPECT_EQ(mover->count, 40);  // 40.8 truncated
}

TEST_F(TweenServiceTest, DelayPostponesStartAndStartValueIsReadAfterIt) {
    TweenService::tween(mover, 1.0, {{"x", 10}})->ease(&Linear::easeNone)->delay(0.5);
    frameAt(400);
    EXPECT_DOUBLE_EQ(mover->x, 0);
    mover->x = 6;  // changed during the delay: the tween starts from here
    frameAt(1000);
    EXPECT_DOUBLE_EQ(mover->x, 8);
}

TEST_F(TweenServiceTest, ReflectedRepeatsGoBackAndForth) {
    struct Case {
        int repeat;
        double atMs;
        double expected;
    };
    const Case cases[] = {
        {-1, 500, 50}, {-1, 1500, 50}, {-1, 1750, 25}, {-1, 2250, 25}, {1, 5000, 0}, {2, 5000, 100},
    };
    for (const auto& c : cases) {
        SetUp();
        Ref<Mover> m = make<Mover>();
        TweenService::tween(m, 1.0, {{"x", 100}})
            ->ease(&Linear::easeNone)
            ->repeat(c.repeat)
            ->reflect();
        frameAt(c.atMs);
        EXPECT_DOUBLE_EQ(m->x, c.expected) << "repeat " << c.repeat << " at " << c.atMs;
    }
}

TEST_F(TweenServiceTest, OverwriteEndsOnlyTheSameFields) {
    TweenService::tween(mover, 1.0, {{"x", 100}, {"alpha", 0}})->ease(&Linear::easeNone);
    TweenService::tween(mover, 1.0, {{"x", -100}}, true)->ease(&Linear::easeNone);
    frameAt(500);
    EXPECT_DOUBLE_EQ(mover->x, -50);
    EXPECT_DOUBLE_EQ(mover->_alpha, 0.5);

    TweenService::reset();
    Ref<Mover> side = make<Mover>();
    TweenService::tween(side, 1.0, {{"x", 100}}, false)->ease(&Linear::easeNone);
    TweenService::tween(side, 1.0, {{"count", 10}}, false)->ease(&Linear::easeNone);
    frameAt(1500);
    EXPECT_DOUBLE_EQ(side->x, 100);
    EXPECT_EQ(side->count, 10);
}

TEST_F(TweenServiceTest, StopWithAndWithoutComplete) {
    int completions = 0;
    TweenService::tween(mover, 1.0, {{"x", 100}})->ease(&Linear::easeNone)->onComplete([&] {
        ++completions;
    });
    frameAt(300);
    TweenService::stop(mover, nullptr, false, false);
    frameAt(900);
    EXPECT_DOUBLE_EQ(mover->x, 30);  // stays where it was

    TweenService::tween(mover, 1.0, {{"x", 100}})->onComplete([&] { ++completions; });
    TweenService::stop(mover, nullptr, true, false);
    EXPECT_DOUBLE_EQ(mover->x, 100);  // jumps to the end
    EXPECT_EQ(completions, 0);

    TweenService::tween(mover, 1.0, {{"alpha", 0}})->onComplete([&] { ++completions; });
    TweenService::stop(mover, "alpha", false, true);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenServiceTest, ZeroDurationAppliesAtOnceButCompletesOnTheNextFrame) {
    bool completed = false;
    TweenService::tween(mover, 0, {{"x", 7}})->onComplete([&] { completed = true; });
    EXPECT_DOUBLE_EQ(mover->x, 7);
    EXPECT_FALSE(completed);
    frameAt(0);
    EXPECT_TRUE(completed);
}

TEST_F(TweenServiceTest, TimersCallWithArguments) {
    std::vector<Dynamic> seen;
    Dynamic fn = Dynamic::function(DynamicFunction([&](const std::vector<Dynamic>& args) {
        seen = args;
        return Dynamic();
    }));
    TweenService::timer(0.2)->onComplete(fn, {Dynamic(3), Dynamic("up")});
    frameAt(150);
    EXPECT_TRUE(seen.empty());
    frameAt(200);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].toInt(), 3);
    EXPECT_EQ(seen[1].toString(), "up");
}

TEST_F(TweenServiceTest, CompletionsMayStartStopAndResetSafely) {
    Ref<Mover> other = make<Mover>();
    int otherCompletions = 0;
    // The first completion stops a tween that is due in the same frame, then starts a new one
    // of zero duration: the stopped one never completes, the new one waits a frame.
    TweenService::timer(0.1)->onComplete([&] {
        log.push_back("first");
        TweenService::stop(other, nullptr, false, false);
        TweenService::timer(0)->onComplete([&] { log.push_back("chained"); });
    });
    TweenService::tween(other, 0.1, {{"x", 1}})->onComplete([&] { ++otherCompletions; });
    TweenService::timer(0.1)->onComplete([&] {
        log.push_back("resetting");
        TweenService::reset();
    });
    TweenService::timer(0.1)->onComplete([&] { log.push_back("after reset"); });
    frameAt(100);
    EXPECT_EQ(otherCompletions, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "resetting"}));
    frameAt(200);
    EXPECT_EQ(log.size(), 2u);  // the reset dropped the chained timer too
    EXPECT_EQ(TweenService::runningCount(), 0);
}

TEST_F(TweenServiceTest, HoldsItsTargetAliveUntilTheEnd) {
    struct Watched : Mover {
        bool* gone;
        explicit Watched(bool* g) : gone(g) {}
        ~Watched() override { *gone = true; }
    };
    bool gone = false;
    TweenService::tween(make<Watched>(&gone), 1.0, {{"x", 5}});
    frameAt(500);
    EXPECT_FALSE(gone);
    frameAt(1000);
    EXPECT_TRUE(gone);  // released once the tween ended
}

// A step writes through the member found on the first step. Every kind of target keeps its
// own way of being written: a registered class, a subclass known only through its registered
// base, an anonymous object, and a name the class does not have (nothing is written).
TEST_F(TweenServiceTest, EveryStepWritesTheSameMemberWhateverTheTargetsKind) {
    struct FastMover : Mover {};
    struct Case {
        const char* what;
        Ref<Object> target;
        const char* name;
        std::vector<double> expected;  // the value read back after each step
    };
    auto anon = make<AnonObject>();
    anon->set("x", Dynamic(0.0));
    auto inherited = make<FastMover>();
    const std::vector<Case> cases = {
        {"property of a registered class", mover, "alpha", {0.75, 0.5, 0.25}},
        {"property through the base", inherited, "alpha", {0.75, 0.5, 0.25}},
        {"field of an anonymous object", anon, "x", {-5, -10, -15}},
        {"missing member", mover, "missing", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TweenService::reset();
        clockMs = 0;
        const double end = std::string(c.name) == "alpha" ? 0 : -20;
        TweenService::tween(c.target, 1.0, {{c.name, end}})->ease(&Linear::easeNone);
        for (std::size_t step = 0; step < c.expected.size(); ++step) {
            frameAt(250.0 * static_cast<double>(step + 1));
            EXPECT_DOUBLE_EQ(Reflect::getProperty(Dynamic(c.target), c.name).toFloat(),
                             c.expected[step]);
        }
    }
    EXPECT_EQ(mover->alphaWrites, 3);
    EXPECT_EQ(inherited->alphaWrites, 3);
}

}  // namespace
