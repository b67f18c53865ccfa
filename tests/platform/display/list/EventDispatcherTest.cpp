/*
 * Unit tests for listener ordering, removal, cancellation and propagation in the event dispatcher,
 * built on two helpers. Journal turns names into listeners that append to a shared log, and
 * Counter supplies a bound member function that can be added and removed. Most tests dispatch once
 * or twice, then compare the log with an expected order. The PropagationTest fixture nests two
 * sprites under a stage and gives each node a capture listener and a target/bubble listener, so
 * each entry names both the node and the phase it ran in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/list/EventDispatcher.h"
#include "platform/display/list/EventPhase.h"
#include "platform/display/list/Sprite.h"
#include "platform/display/list/Stage.h"

using namespace platform;

namespace {

// Records which listener ran, in order.
struct Journal {
    std::vector<std::string> entries;
    // Each listener returned here holds a pointer to this Journal, so the Journal must outlive
    // every dispatch that can reach the listener. Every user here keeps it on the test's own frame
    // or in the fixture.
    EventListener note(const std::string& name) {
        return [this, name](Event*) { entries.push_back(name); };
    }
};

// Derives from Object so that EventListener::bind can pair an instance made with make<> with a
// member function. calls counts how many times onEvent ran.
class Counter : public Object {
public:
    int calls = 0;
    void onEvent(Event*) { ++calls; }
};

}  // namespace

TEST(EventDispatcherTest, ListenersRunByPriorityThenByOrderOfAdding) {
    auto d = make<EventDispatcher>();
    Journal j;
    d->addEventListener("x", j.note("low"), false, -5);
    d->addEventListener("x", j.note("first0"));
    d->addEventListener("x", j.note("high"), false, 10);
    d->addEventListener("x", j.note("second0"));
    d->dispatchEvent(make<Event>("x"));
    // Priority 10 runs first and -5 runs last. The two default-priority listeners run in between,
    // in the order they were added.
    EXPECT_EQ(j.entries, (std::vector<std::string>{"high", "first0", "second0", "low"}));
}

TEST(EventDispatcherTest, BoundMethodsAreFoundForRemovalAndNotAddedTwice) {
    auto d = make<EventDispatcher>();
    auto c = make<Counter>();
    d->addEventListener("x", EventListener::bind(c, &Counter::onEvent));
    d->addEventListener("x", EventListener::bind(c, &Counter::onEvent));  // same: ignored
    d->dispatchEvent(make<Event>("x"));
    // Adding an equal binding twice leaves one listener, so a single dispatch calls onEvent once.
    EXPECT_EQ(c->calls, 1);
    // A newly made binding of the same object and method compares equal to the stored one. Removal
    // therefore finds it and leaves the type with no listener.
    d->removeEventListener("x", EventListener::bind(c, &Counter::onEvent));
    EXPECT_FALSE(d->hasEventListener("x"));
    d->dispatchEvent(make<Event>("x"));
    EXPECT_EQ(c->calls, 1);
}

TEST(EventDispatcherTest, RemovingAndAddingDuringDispatchIsSafe) {
    auto d = make<EventDispatcher>();
    Journal j;
    // later and added live in variables so that the very same listeners can be passed to
    // removeEventListener and addEventListener from inside self.
    EventListener later = j.note("later");
    EventListener added = j.note("added");
    EventListener self;
    // self is assigned after it is declared and captured by reference, so the lambda can name
    // itself when it removes itself.
    self = [&](Event*) {
        j.entries.push_back("self");
        d->removeEventListener("x", self);   // removes itself mid-walk
        d->removeEventListener("x", later);  // and one still to come
        d->addEventListener("x", added, false, 100);
    };
    d->addEventListener("x", self);
    d->addEventListener("x", later);
    d->dispatchEvent(make<Event>("x"));
    // Removing later during the dispatch stops it from running. added, though given priority 100,
    // does not join the walk already under way.
    EXPECT_EQ(j.entries, (std::vector<std::string>{"self"}));
    d->dispatchEvent(make<Event>("x"));
    // By the second dispatch both removals have taken effect, so only the listener added during
    // the first dispatch runs.
    EXPECT_EQ(j.entries, (std::vector<std::string>{"self", "added"}));
}

TEST(EventDispatcherTest, StopImmediatePropagationSkipsTheRemainingListeners) {
    auto d = make<EventDispatcher>();
    Journal j;
    d->addEventListener("x", [&](Event* e) {
        j.entries.push_back("stopper");
        e->stopImmediatePropagation();
    });
    d->addEventListener("x", j.note("skipped"));
    d->dispatchEvent(make<Event>("x"));
    EXPECT_EQ(j.entries, (std::vector<std::string>{"stopper"}));
}

TEST(EventDispatcherTest, PreventDefaultOnlyCountsForCancelableEvents) {
    auto d = make<EventDispatcher>();
    d->addEventListener("x", [](Event* e) { e->preventDefault(); });
    // On a cancelable event, preventDefault makes dispatchEvent return false. The same call on a
    // non-cancelable event leaves the result true.
    EXPECT_FALSE(d->dispatchEvent(make<Event>("x", false, true)));
    EXPECT_TRUE(d->dispatchEvent(make<Event>("x", false, false)));
}

TEST(EventDispatcherTest, RedispatchingAnEventDeliversAFreshCopy) {
    auto a = make<EventDispatcher>();
    auto b = make<EventDispatcher>();
    std::vector<EventDispatcher*> targets;
    auto record = [&](Event* e) { targets.push_back(e->get_target().get()); };
    a->addEventListener("x", record);
    b->addEventListener("x", record);
    auto e = make<Event>("x");
    a->dispatchEvent(e);
    b->dispatchEvent(e);
    // b's listener saw b as the target, yet the original object still names a. The second dispatch
    // therefore worked on a copy of the event.
    EXPECT_EQ(targets, (std::vector<EventDispatcher*>{a.get(), b.get()}));
    EXPECT_EQ(e->get_target().get(), a.get());
}

// stage > outer > inner: capture from the top, the target, then bubbling back up.
class PropagationTest : public ::testing::Test {
protected:
    Ref<Stage> stage = make<Stage>(10, 10);
    Ref<Sprite> outer = make<Sprite>();
    Ref<Sprite> inner = make<Sprite>();
    Journal j;

    // The tree is built before any listener is added, so a dispatch from inner walks both of its
    // ancestors.
    void SetUp() override {
        stage->addChild(outer);
        outer->addChild(inner);
        for (const auto& [node, label] :
             {std::pair<EventDispatcher*, std::string>{stage.get(), "stage"},
              {outer.get(), "outer"},
              {inner.get(), "inner"}}) {
            // A named copy is captured because a C++17 lambda cannot capture a structured binding.
            // The pair also lives only for the loop, so the lambda keeps its own string.
            const std::string name = label;
            node->addEventListener("x", [this, name](Event* e) {
                j.entries.push_back(name + ":" + std::to_string(e->get_eventPhase()));
            });
            // The trailing true registers for the capture phase. The expected logs contain no
            // inner:capture, so capture listeners on the target itself are not called.
            node->addEventListener(
                "x", [this, name](Event*) { j.entries.push_back(name + ":capture"); }, true);
        }
    }
};

TEST_F(PropagationTest, BubblingEventsGoDownForCaptureAndBackUp) {
    inner->dispatchEvent(make<Event>("x", true));
    // Capture runs stage then outer, the target listener reports phase 2, and bubbling reaches
    // outer and then stage with phase 3.
    EXPECT_EQ(j.entries, (std::vector<std::string>{"stage:capture", "outer:capture", "inner:2",
                                                   "outer:3", "stage:3"}));
}

TEST_F(PropagationTest, NonBubblingEventsStopAtTheTarget) {
    inner->dispatchEvent(make<Event>("x", false));
    // Without bubbling the walk ends at the target, but the capture phase still runs on both
    // ancestors.
    EXPECT_EQ(j.entries, (std::vector<std::string>{"stage:capture", "outer:capture", "inner:2"}));
}

TEST_F(PropagationTest, StopPropagationFinishesTheCurrentObjectFirst) {
    outer->addEventListener("x", [](Event* e) { e->stopPropagation(); });
    outer->addEventListener("x", j.note("outer:second"));
    // On outer the fixture's listener runs first, then the stopper, then outer:second.
    // stopPropagation lets outer's remaining listeners finish, so only stage:3 is cut off.
    inner->dispatchEvent(make<Event>("x", true));
    EXPECT_EQ(j.entries, (std::vector<std::string>{"stage:capture", "outer:capture", "inner:2",
                                                   "outer:3", "outer:second"}));
}

TEST_F(PropagationTest, CurrentTargetFollowsTheEventAndWillTriggerSeesAncestors) {
    std::vector<EventDispatcher*> current;
    outer->addEventListener("y",
                            [&](Event* e) { current.push_back(e->get_currentTarget().get()); });
    inner->addEventListener("y",
                            [&](Event* e) { current.push_back(e->get_currentTarget().get()); });
    inner->dispatchEvent(make<Event>("y", true));
    // currentTarget is inner while its own listener runs and outer during bubbling, even though
    // the target stays inner throughout.
    EXPECT_EQ(current, (std::vector<EventDispatcher*>{inner.get(), outer.get()}));
    auto lone = make<Sprite>();
    outer->addChild(lone);
    // willTrigger also counts listeners on ancestors. lone has no listener for y, but its parent
    // outer does.
    EXPECT_TRUE(lone->willTrigger("y"));
    EXPECT_FALSE(lone->hasEventListener("y"));
}
