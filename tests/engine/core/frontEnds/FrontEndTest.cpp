/*
 * Checks the plugin, input and signal front ends by putting recording plugins and input managers
 * into their lists and comparing the callbacks they log. Every double appends a line to the shared
 * `calls` vector, so a test can check both which hooks ran and in what order. The fixture
 * registers the double classes once per process and empties `calls` before each test. Tests that
 * only want the doubles' lines clear the plugin front end's default list first.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/frontEnds/InputFrontEnd.h"
#include "engine/core/KsBasic.h"
#include "engine/core/KsG.h"
#include "engine/core/frontEnds/PluginFrontEnd.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/input/IKsInputManager.h"
#include "engine/services/util/KsPathManager.h"
#include "engine/services/util/KsTimerManager.h"
#include "engine/services/KsTweenManager.h"
#include "engine/services/util/KsTimer.h"
#include "platform/runtime/ClassBuilder.h"
#include "support/EngineWorld.h"

namespace {

using kestrel::InputFrontEnd;
using kestrel::KsBasic;
using kestrel::KsG;
using kestrel::PluginFrontEnd;
using platform::ClassInfo;
using platform::Ref;

// Shared record of every callback the doubles below receive, in call order; each test compares it
// whole against an expected vector, so stray or reordered calls fail the test.
std::vector<std::string> calls;

// Plugin double that logs "update <name>" and "draw <name>"; name() is virtual so a subclass
// changes only the label and keeps the recording.
class RecordingPlugin : public KsBasic {
public:
    void update(double) override { calls.push_back("update " + name()); }
    void draw() override { calls.push_back("draw " + name()); }
    virtual std::string name() const { return "first"; }
};

class OtherPlugin : public RecordingPlugin {
public:
    std::string name() const override { return "other"; }
};

// Input manager double that logs each of its five hooks with its label, so two instances in one
// list can be told apart.
class RecordingInput : public platform::Object, public kestrel::IKsInputManager {
public:
    explicit RecordingInput(std::string name = "input") : label(std::move(name)) {}
    std::string label;
    void reset() override { calls.push_back("reset " + label); }
    void update() override { calls.push_back("update " + label); }
    void onFocus() override { calls.push_back("focus " + label); }
    void onFocusLost() override { calls.push_back("lost " + label); }
    void destroy() override { calls.push_back("destroy " + label); }
};

// A second input type labelled "other", used as the second entry in the fan-out test.
class OtherInput : public RecordingInput {
public:
    OtherInput() : RecordingInput("other") {}
};

class FrontEndTest : public testsupport::EmptyHubTest {
protected:
    static void SetUpTestSuite() {
        EmptyHubTest::SetUpTestSuite();
        // The function-local flag keeps the class definitions from being made a second time if
        // suite setup runs again in the same process.
        static bool registered = false;
        if (registered) return;
        registered = true;
        // Each test class is registered under a name, with its parent where one is given, so
        // ClassInfo::of can describe it in the class-based lookups the tests use.
        ClassInfo::define<RecordingPlugin>("test.core.RecordingPlugin").parent<KsBasic>();
        ClassInfo::define<OtherPlugin>("test.core.OtherPlugin").parent<RecordingPlugin>();
        ClassInfo::define<RecordingInput>("test.core.RecordingInput");
        ClassInfo::define<OtherInput>("test.core.OtherInput").parent<RecordingInput>();
    }
    void SetUp() override {
        EmptyHubTest::SetUp();
        // Runs after the base setup so that anything logged during it is dropped as well.
        calls.clear();
    }
};

TEST_F(FrontEndTest, PluginsStartWithPathTimerAndTweenManagers) {
    auto plugins = platform::make<PluginFrontEnd>();
    ASSERT_EQ(plugins->list.size(), 3u);
    EXPECT_TRUE(plugins->list[0].as<kestrel::KsPathManager>());
    EXPECT_TRUE(plugins->list[1].as<kestrel::KsTimerManager>());
    EXPECT_TRUE(plugins->list[2].as<kestrel::KsTweenManager>());
    // The timer manager in the list is the same object that KsTimer::manager refers to.
    EXPECT_EQ(plugins->get(ClassInfo::of<kestrel::KsTimerManager>()), kestrel::KsTimer::manager);

    // A second timer manager is not registered, but the caller gets it back.
    auto extra = platform::make<kestrel::KsTimerManager>();
    // add returns its argument even when it refuses a second manager of a type already present;
    // the size check on the next line shows the refusal.
    EXPECT_EQ(plugins->add_kestrel_util_KsTimerManager(extra), extra);
    EXPECT_EQ(plugins->list.size(), 3u);

    // removeType reports true only when it removed something, so the second call on the same type
    // returns false and the list shrinks by one.
    EXPECT_TRUE(plugins->removeType(ClassInfo::of<kestrel::KsTimerManager>()));
    EXPECT_FALSE(plugins->removeType(ClassInfo::of<kestrel::KsTimerManager>()));
    EXPECT_FALSE(plugins->get(ClassInfo::of<kestrel::KsTimerManager>()));
    EXPECT_EQ(plugins->list.size(), 2u);
}

TEST_F(FrontEndTest, PluginFlagsDecideUpdateAndDraw) {
    auto plugins = platform::make<PluginFrontEnd>();
    // The three default managers are removed so that only the recording plugins' lines reach
    // `calls`.
    plugins->list.clear();
    auto first = platform::make<RecordingPlugin>();
    auto other = platform::make<OtherPlugin>();
    plugins->add(first);
    plugins->add(other);
    ASSERT_EQ(plugins->list.size(), 2u);
    // get() finds subclasses too: the first instance in list order wins.
    EXPECT_EQ(plugins->get(ClassInfo::of<RecordingPlugin>()), first);

    // Each case sets the flags on `first` only; `other` keeps all three true as a control.
    struct Case {
        bool exists, active, visible;
        std::vector<std::string> expected;
    };
    // All updates come before all draws because update() walks the whole list before draw() runs.
    // exists=false drops both of first's lines, active=false drops only its update, and
    // visible=false drops only its draw.
    const std::vector<Case> cases = {
        {true, true, true, {"update first", "update other", "draw first", "draw other"}},
        {false, true, true, {"update other", "draw other"}},
        {true, false, true, {"update other", "draw first", "draw other"}},
        {true, true, false, {"update first", "update other", "draw other"}},
    };
    for (const Case& c : cases) {
        first->exists = c.exists;
        first->active = c.active;
        first->visible = c.visible;
        calls.clear();
        plugins->update(0.016);
        plugins->draw();
        EXPECT_EQ(calls, c.expected);
    }

    EXPECT_EQ(plugins->remove(first), first);
    // remove returns its argument even when the plugin is absent.
    EXPECT_EQ(plugins->remove(first), first);  // not there any more: nothing changes
    ASSERT_EQ(plugins->list.size(), 1u);
    EXPECT_EQ(plugins->list[0], other);
}

TEST_F(FrontEndTest, PluginAddedDuringUpdateIsUpdatedInTheSamePass) {
    auto plugins = platform::make<PluginFrontEnd>();
    plugins->list.clear();
    // Adds a new OtherPlugin from inside its own update, to show that the walk picks up plugins
    // appended during the pass.
    class Adder : public RecordingPlugin {
    public:
        PluginFrontEnd* owner = nullptr;
        void update(double elapsed) override {
            RecordingPlugin::update(elapsed);
            owner->add(platform::make<OtherPlugin>());
        }
    };
    auto adder = platform::make<Adder>();
    adder->owner = plugins.get();
    // Pushed straight into the list, so add() runs only for the plugin created during update.
    plugins->list.push_back(adder);
    plugins->update(0.016);
    EXPECT_EQ(calls, (std::vector<std::string>{"update first", "update other"}));
}

TEST_F(FrontEndTest, InputManagersFanOutInListOrder) {
    auto inputs = platform::make<InputFrontEnd>();
    auto a = platform::make<RecordingInput>("a");
    auto b = platform::make<OtherInput>();
    inputs->list.push_back(a);
    inputs->list.push_back(b);

    inputs->update();
    inputs->onFocus();
    inputs->onFocusLost();
    inputs->onStateSwitch();
    inputs->resetOnStateSwitch = false;
    inputs->onStateSwitch();
    inputs->destroy();
    // Each hook reaches "a" before "other". Only the first onStateSwitch logs resets, because
    // resetOnStateSwitch is false for the second. destroy calls every manager's destroy but leaves
    // both in the list, as the size check shows.
    EXPECT_EQ(calls, (std::vector<std::string>{"update a", "update other", "focus a", "focus other",
                                               "lost a", "lost other", "reset a", "reset other",
                                               "destroy a", "destroy other"}));
    EXPECT_EQ(inputs->list.size(), 2u);
}

TEST_F(FrontEndTest, SignalsAreSeparateAndResizeCarriesTheSize) {
    auto signals = platform::make<kestrel::SignalFrontEnd>();
    // The pre- and post-update signals are different objects, so listeners on one are never
    // dispatched by the other.
    EXPECT_NE(signals->preUpdate, signals->postUpdate);
    int width = 0;
    int height = 0;
    signals->gameResized->add([&](int w, int h) {
        width = w;
        height = h;
    });
    signals->gameResized->dispatch(800, 600);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

}  // namespace
