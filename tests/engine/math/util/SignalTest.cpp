/*
 * Exercises KsTypedSignal through a fixture whose listeners append their names to calls, so each
 * test can compare the exact order of calls after one or more dispatches. The tests cover
 * duplicate and once-only registration, null listeners, adding, removing and clearing handlers
 * while a dispatch is running, a throwing listener, argument passing and destroy. Several tests
 * read the signal's internal handler list directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/util/KsTypedSignal.h"
#include "platform/runtime/Error.h"

using kestrel::KsSignal0;
using kestrel::KsTypedSignal;
using platform::Callback;
using platform::make;
using platform::Ref;

namespace {

using Listener = Callback<void()>;

// Records the order in which listeners run.
struct SignalTest : ::testing::Test {
    KsTypedSignal<void()> signal;
    std::vector<std::string> calls;

    // The callback captures this, so it must not be dispatched after the fixture is gone.
    Listener recorder(const std::string& name) {
        return [this, name] { calls.push_back(name); };
    }
};

struct Receiver : platform::Object {
    int hits = 0;
    void onSignal() { ++hits; }
};

}  // namespace

// Adding the same Listener twice leaves one handler, so a single dispatch records "f" once.
TEST_F(SignalTest, AddingTwiceKeepsOneHandler) {
    Listener f = recorder("f");
    signal.add(f);
    signal.add(f);
    signal.dispatch();
    EXPECT_EQ(calls, std::vector<std::string>{"f"});
    EXPECT_EQ(signal.signal()->_handlers->size(), 1u);
}

// Each bind call builds a new callback, yet has() and remove() still find the handler added with
// an earlier bind of the same receiver and method.
TEST_F(SignalTest, BoundMethodCreatedAgainFindsItsHandler) {
    Ref<Receiver> receiver = make<Receiver>();
    signal.add(Listener::bind(receiver, &Receiver::onSignal));
    EXPECT_TRUE(signal.has(Listener::bind(receiver, &Receiver::onSignal)));
    signal.dispatch();
    EXPECT_EQ(receiver->hits, 1);
    signal.remove(Listener::bind(receiver, &Receiver::onSignal));
    EXPECT_FALSE(signal.has(Listener::bind(receiver, &Receiver::onSignal)));
    signal.dispatch();
    EXPECT_EQ(receiver->hits, 1);
}

// After two dispatches the once handler A has run in the first pass only, giving A, B, B, and it
// is no longer registered.
TEST_F(SignalTest, OnceHandlerRunsOnceAndIsGone) {
    Listener a = recorder("A");
    signal.addOnce(a);
    signal.add(recorder("B"));
    signal.dispatch();
    signal.dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "B"}));
    EXPECT_FALSE(signal.has(a));
}

// Neither failed call changes anything: f stays permanent and g stays once-only, so pass one runs
// f and g and pass two runs only f. A second addOnce of g is accepted without error.
TEST_F(SignalTest, MixingOnceAndPermanentThrowsAndKeepsTheRegistration) {
    Listener f = recorder("f");
    signal.add(f);
    try {
        signal.addOnce(f);
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(),
                     "You cannot addOnce() then add() the same listener without removing the "
                     "relationship first.");
    }
    Listener g = recorder("g");
    signal.addOnce(g);
    signal.addOnce(g);
    EXPECT_THROW(signal.add(g), platform::Error);
    signal.dispatch();
    signal.dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"f", "g", "f"}));
}

// All four calls accept null without effect and the handler list stays empty, so the dispatch
// below has nothing to run.
TEST_F(SignalTest, NullListenersAreIgnored) {
    signal.add(nullptr);
    signal.addOnce(nullptr);
    signal.remove(nullptr);
    EXPECT_FALSE(signal.has(nullptr));
    EXPECT_TRUE(signal.signal()->_handlers->empty());
    signal.dispatch();  // no handlers: nothing happens
}

// A listener added during a pass is appended and still runs in that pass, after "second".
TEST_F(SignalTest, ListenerAddedDuringDispatchRunsLastInTheSamePass) {
    Listener late = recorder("late");
    signal.add([&] {
        calls.push_back("first");
        signal.add(late);
    });
    signal.add(recorder("second"));
    signal.dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "late"}));
}

// Removing a handler the pass has not reached yet stops it from running, and the handlers after it
// still run.
TEST_F(SignalTest, HandlerRemovedAheadIsNotCalled) {
    Listener victim = recorder("victim");
    signal.add([&] {
        calls.push_back("remover");
        signal.remove(victim);
    });
    signal.add(victim);
    signal.add(recorder("last"));
    signal.dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "last"}));
}

// self is declared before it is assigned so the lambda can refer to it. Removing the current
// handler and an earlier one during the pass must not make the walk skip "after1".
TEST_F(SignalTest, RemovingItselfOrAnEarlierHandlerSkipsNobody) {
    Listener early = recorder("early");
    Listener self;
    self = [&] {
        calls.push_back("self");
        signal.remove(self);
        signal.remove(early);
    };
    signal.add(early);
    signal.add(self);
    signal.add(recorder("after1"));
    signal.add(recorder("after2"));
    signal.dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "self", "after1", "after2"}));
}

// Re-adding itself with addOnce during its own call does not keep the listener, so the second
// dispatch records nothing.
TEST_F(SignalTest, OnceListenerReaddingItselfIsStillRemoved) {
    Listener once;
    once = [&] {
        calls.push_back("once");
        signal.addOnce(once);
    };
    signal.addOnce(once);
    signal.dispatch();
    signal.dispatch();
    EXPECT_EQ(calls, std::vector<std::string>{"once"});
}

// removeAll inside a pass stops that pass before "never" runs. A listener added afterwards runs on
// the next dispatch.
TEST_F(SignalTest, RemoveAllDuringDispatchStopsThePassAndLeavesTheSignalUsable) {
    signal.add([&] {
        calls.push_back("clear");
        signal.removeAll();
    });
    signal.add(recorder("never"));
    signal.dispatch();
    EXPECT_EQ(calls, std::vector<std::string>{"clear"});
    signal.add(recorder("again"));
    signal.dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"clear", "again"}));
}

// The exception reaches the caller of dispatch, "later" never runs and the once handler stays
// registered because its pass did not finish.
TEST_F(SignalTest, ThrowingListenerEndsThePassAndKeepsItsOnceHandler) {
    Listener thrower = [&] { throw platform::Error("boom"); };
    signal.addOnce(thrower);
    signal.add(recorder("later"));
    EXPECT_THROW(signal.dispatch(), platform::Error);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(signal.has(thrower));
}

// get_dispatch returns a callable that delivers its arguments the same way dispatch does: (3, "x")
// is seen as "3x". The four-argument signal passes 1, 2, 3 and 4 in order, giving a sum of 10.
TEST(Signal, ArgumentsReachListenersUnchangedAndDispatchIsAValue) {
    KsTypedSignal<void(int, std::string)> resized;
    std::vector<std::string> seen;
    resized.add([&](int w, std::string h) { seen.push_back(std::to_string(w) + h); });
    auto dispatch = resized.get_dispatch();
    dispatch(3, "x");
    resized.dispatch(4, "y");
    EXPECT_EQ(seen, (std::vector<std::string>{"3x", "4y"}));

    KsTypedSignal<void(int, int, int, int)> four;
    int sum = 0;
    four.add([&](int a, int b, int c, int d) { sum = a + b + c + d; });
    four.dispatch(1, 2, 3, 4);
    EXPECT_EQ(sum, 10);
}

// After destroy the handler list pointer is null, the handler taken earlier has lost its listener,
// and has() returns false without failing on the null list.
TEST(Signal, DestroyDropsHandlersAndTheList) {
    Ref<KsSignal0> signal = make<KsSignal0>();
    auto listener = Callback<void()>([] {});
    signal->add(listener);
    auto handler = signal->getHandler(listener);
    signal->destroy();
    EXPECT_EQ(signal->_handlers, nullptr);
    EXPECT_TRUE(handler->listener.isNull());
    EXPECT_FALSE(signal->has(listener));
}
