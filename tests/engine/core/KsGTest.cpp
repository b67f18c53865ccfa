/*
 * Tests the static hub KsG against a headless game whose initial state is HubState. It checks the
 * defaults after start-up, replacing the mouse in the input list, reading and writing statics by
 * name, overlap and collide on a two-box group (nested calls included), how unusable world
 * divisions and an init without a game are refused, openURL's scheme handling, resetState, and
 * applying a scale mode. Each SetUp boots the engine, registers HubState, and starts the game on
 * it, so the KsG statics read here are the live game's. HubState::instances is shared by every
 * test in the process.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/frontEnds/InputFrontEnd.h"
#include "engine/core/KsSubState.h"
#include "engine/input/gamepad/KsGamepadManager.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/touch/KsTouchManager.h"
#include "engine/core/KsG.h"
#include "engine/core/KsObject.h"
#include "engine/core/KsState.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/core/system/KsQuadTree.h"
#include "engine/debug/Console.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/Log.h"
#include "engine/core/scaleModes/RatioScaleMode.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "engine/system/KsVersion.h"
#include "platform/backend/UrlOpener.h"
#include "platform/display/text/TextField.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Reflect.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::KsBasic;
using kestrel::KsG;
using kestrel::KsObject;
using kestrel::KsState;
using platform::ClassInfo;
using platform::Ref;

class HubState : public KsState {
public:
    // Counts constructions across all tests, so a test compares its value before and after an
    // action rather than checking a fixed number.
    static inline int instances = 0;
    HubState() { ++instances; }
};

class KsGTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override {
        testsupport::bootEngineForTests();
        // SetUp runs before every test, but the class is defined with the registry only once per
        // process.
        static bool registered = false;
        if (!registered) {
            registered = true;
            ClassInfo::define<HubState>("test.core.HubState").parent<KsState>();
        }
        // Starts the headless game with HubState as its initial state, which makes
        // KsG::get_state() a HubState.
        start(ClassInfo::of<HubState>());
    }

    // A group of two boxes that overlap: the first one has just moved into the second.
    Ref<kestrel::KsGroup> overlappingPair(bool immovable = false) {
        auto group = platform::create<kestrel::KsGroup>();
        // The boxes cover x 10..20 and 15..25, so they overlap by 5.
        for (double x : {10.0, 15.0}) {
            auto box = platform::create<KsObject>(x, 10, 10, 10);
            box->set_immovable(immovable);
            group->add(box);
        }
        // Giving the first box a previous x of 0 makes it look as if it moved 10 to the right into
        // the second box this frame.
        group->members.get(0).as<KsObject>()->last->x = 0;
        return group;
    }
};

TEST_F(KsGTest, InitAndResetLeaveTheDocumentedHub) {
    EXPECT_EQ(KsG::game, headless().gameRef());
    EXPECT_EQ(KsG::width, 680);
    EXPECT_EQ(KsG::height, 512);
    // The world bounds reach 10 beyond the 680 by 512 game on every side: -10, -10, 680 + 20 =
    // 700, 512 + 20 = 532.
    EXPECT_EQ(KsG::worldBounds->x, -10);
    EXPECT_EQ(KsG::worldBounds->y, -10);
    EXPECT_EQ(KsG::worldBounds->width, 700);
    EXPECT_EQ(KsG::worldBounds->height, 532);
    EXPECT_EQ(KsG::worldDivisions, 6);
    EXPECT_EQ(KsG::timeScale, 1.0);
    EXPECT_TRUE(KsG::autoPause);
    EXPECT_TRUE(KsG::fixedTimestep);
    EXPECT_EQ(KsG::maxElapsed, 0.1);
    // The getter reports the rate from the whole-millisecond step: a 16 ms step gives 1000 / 16 =
    // 62.5, read back as 62.
    EXPECT_EQ(KsG::get_updateFramerate(), 62);
    ASSERT_TRUE(KsG::VERSION);
    EXPECT_EQ(KsG::VERSION->major, 4);
    EXPECT_TRUE(KsG::camera);
    EXPECT_TRUE(KsG::plugins);
    EXPECT_TRUE(KsG::sound);
    EXPECT_TRUE(KsG::vcr);
    // The input managers in update order.
    ASSERT_EQ(KsG::inputs->list.size(), 4u);
    // set_mouse relies on this order: the mouse sits at index 1.
    EXPECT_EQ(KsG::inputs->list[0], KsG::keys);
    EXPECT_EQ(KsG::inputs->list[1], KsG::mouse);
    EXPECT_EQ(KsG::inputs->list[2], KsG::touches);
    EXPECT_EQ(KsG::inputs->list[3], KsG::gamepads);
    EXPECT_EQ(KsG::get_state(), headless().state());
}

TEST_F(KsGTest, NewMouseTakesTheOldOnesPlaceUnlessTheOldOneIsNotRegistered) {
    Ref<kestrel::KsMouse> old = KsG::mouse;
    auto replacement = platform::create<kestrel::KsMouse>(headless().game()._inputContainer);
    // The replacement takes the old mouse's slot at index 1, so the list keeps 4 entries, and
    // set_mouse returns the mouse now installed.
    EXPECT_EQ(KsG::set_mouse(replacement), replacement);
    EXPECT_EQ(KsG::mouse, replacement);
    EXPECT_EQ(KsG::inputs->list[1], replacement);
    EXPECT_EQ(KsG::inputs->list.size(), 4u);

    // The installed mouse is no longer in the list: the request is refused.
    KsG::inputs->list.erase(KsG::inputs->list.begin() + 1);
    auto refused = platform::create<kestrel::KsMouse>(headless().game()._inputContainer);
    EXPECT_EQ(KsG::set_mouse(refused), replacement);
    EXPECT_EQ(KsG::mouse, replacement);
    EXPECT_EQ(KsG::inputs->list.size(), 3u);
    // The refused mouse was never installed, so the test destroys it itself.
    refused->destroy();
}

TEST_F(KsGTest, StaticsAnswerByName) {
    const ClassInfo* hub = ClassInfo::resolve("kestrel.KsG");
    ASSERT_TRUE(hub);
    // Wrapping the resolved class in a Dynamic lets Reflect read and write KsG's statics by name.
    platform::Dynamic cls(hub);
    EXPECT_EQ(platform::Reflect::getProperty(cls, "updateFramerate").toInt(), 62);
    EXPECT_EQ(platform::Reflect::getProperty(cls, "width").toInt(), 680);
    platform::Reflect::setProperty(cls, "timeScale", platform::Dynamic(0.25));
    EXPECT_EQ(KsG::timeScale, 0.25);
    // A write by name goes through the setter.
    platform::Reflect::setProperty(cls, "updateFramerate", platform::Dynamic(30));
    // 30 updates a second give 1000 / 30 = 33.3, a 33 ms step, which shows the setter ran rather
    // than a plain field write.
    EXPECT_EQ(headless().game()._stepMS, 33);
}

TEST_F(KsGTest, OverlapTestsAGroupAgainstItselfInEveryForm) {
    auto group = overlappingPair();
    int pairs = 0;
    KsG::NotifyCallback count = [&](Ref<KsObject>, Ref<KsObject>) { ++pairs; };
    // A null second argument tests the group against itself, as passing the group twice does. Each
    // form finds the one pair, so the callback runs twice in total.
    EXPECT_TRUE(KsG::overlap(group, nullptr, count));
    EXPECT_TRUE(KsG::overlap(group, group, count));
    EXPECT_EQ(pairs, 2);
    // Nothing given: the whole current state, which here holds the group.
    headless().state()->add(group);
    EXPECT_TRUE(KsG::overlap());
}

TEST_F(KsGTest, CollideCountsOnlySeparatedPairs) {
    auto movable = overlappingPair(false);
    EXPECT_TRUE(KsG::collide(movable));
    auto immovable = overlappingPair(true);
    int notified = 0;
    // overlap still reports the immovable pair, but collide returns false and calls no callback
    // because neither box can be moved apart.
    EXPECT_TRUE(KsG::overlap(immovable));
    EXPECT_FALSE(
        KsG::collide(immovable, nullptr, [&](Ref<KsObject>, Ref<KsObject>) { ++notified; }));
    EXPECT_EQ(notified, 0);
}

TEST_F(KsGTest, OverlapInsideAnOverlapCallbackIsRefusedNotFatal) {
    auto group = overlappingPair();
    auto other = overlappingPair();
    int nestedResults = 0;
    // Starts true, so a false afterwards shows the nested calls ran and were refused.
    bool nested = true;
    const bool outer = KsG::overlap(group, nullptr, [&](Ref<KsObject>, Ref<KsObject>) {
        nested = KsG::overlap(other) || KsG::collide(other);
        ++nestedResults;
    });
    EXPECT_TRUE(outer);
    EXPECT_EQ(nestedResults, 1);
    EXPECT_FALSE(nested);
    // Once the outer call is over, overlap works again.
    EXPECT_TRUE(KsG::overlap(other));
}

// KsG.worldDivisions is a plain field that anything may write, a line typed in the console
// among them. A value below 1 cannot divide the world: the next overlap reports it once and
// puts back the divisions it used before, as the frame-rate setters keep their previous rate.
TEST_F(KsGTest, UnusableWorldDivisionsAreReportedOnceAndThePreviousOnesKept) {
    auto pair = overlappingPair();
    // Running one overlap at 5 makes 5 the divisions the quad tree last used, which is the value
    // each unusable write falls back to.
    KsG::worldDivisions = 5;
    ASSERT_TRUE(KsG::overlap(pair));
    const auto emptyGroup = platform::create<kestrel::KsGroup>();
    for (int divisions : {-3, 0}) {
        SCOPED_TRACE(divisions);
        KsG::worldDivisions = divisions;
        // Nothing to place, so this call ends even where the tree would divide without end.
        EXPECT_FALSE(KsG::overlap(emptyGroup));
        // KsQuadTree::divisions holds what the tree actually used; the checks below depend on it,
        // so a mismatch stops the test.
        ASSERT_EQ(kestrel::KsQuadTree::divisions, 5) << "the divisions used before are kept";
        EXPECT_EQ(KsG::worldDivisions, 5);
        EXPECT_TRUE(KsG::overlap(pair));
        const std::string report = "KsG.worldDivisions: " + std::to_string(divisions) +
                                   " is not a usable number of world divisions (it must be at "
                                   "least 1); the previous value 5 is kept.";
        // The report names the rejected number, so the -3 report from the first pass does not
        // count toward the 0 pass. Each value must appear exactly once in the debugger's log.
        int reports = 0;
        for (const std::string& line : KsG::game->debugger->log->_lines)
            reports += line.find(report) != std::string::npos ? 1 : 0;
        EXPECT_EQ(reports, 1);
    }
}

// `call KsG.init` typed in the console hands the start-up no game object: it is refused before
// anything changes, and the game goes on through its next switch.
TEST_F(KsGTest, InitWithoutAGameIsRefusedAndChangesNothing) {
    const Ref<kestrel::KsGame> game = KsG::game;
    const Ref<kestrel::KsMouse> mouse = KsG::mouse;
    kestrel::Console& console = *game->debugger->console;
    // Typed with no argument, the console calls init without a game object.
    console._input->set_text("call KsG.init");
    console.processCommand();
    ASSERT_EQ(KsG::game, game);
    EXPECT_EQ(KsG::mouse, mouse);
    EXPECT_EQ(KsG::width, 680);
    bool refused = false;
    for (const std::string& line : game->debugger->log->_lines)
        refused |=
            line.find("KsG.init: no game object was given; nothing changed") != std::string::npos;
    EXPECT_TRUE(refused);

    // The game must still switch normally after the refused init: one frame later the running
    // state is a fresh HubState.
    KsG::resetState();
    EXPECT_NO_THROW(headless().frameAfter(20));
    EXPECT_TRUE(KsG::get_state().as<HubState>());
}

TEST_F(KsGTest, OpenUrlAddsTheSchemeUnlessLowerCaseHttpOrHttps) {
    // Requests are recorded rather than opened, and any left from earlier are cleared.
    platform::UrlOpener::recordRequests();
    platform::UrlOpener::clearRequests();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"example.com/page", "http://example.com/page"},
        {"http://example.com", "http://example.com"},
        {"https://example.com", "https://example.com"},
        {"HTTP://EXAMPLE.COM", "http://HTTP://EXAMPLE.COM"},
    };
    for (const auto& [given, opened] : cases) KsG::openURL(given);
    const auto& requests = platform::UrlOpener::requests();
    ASSERT_EQ(requests.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(requests[i].url, cases[i].second);
        EXPECT_EQ(requests[i].target, "_blank");
    }
}

TEST_F(KsGTest, ResetStateBuildsAFreshStateOfTheSameClassAtTheNextUpdate) {
    Ref<KsState> old = headless().state();
    const int before = HubState::instances;
    // The new HubState is constructed at once, but the old state keeps running until the next
    // update, which replaces and destroys it.
    KsG::resetState();
    EXPECT_EQ(HubState::instances, before + 1);
    EXPECT_EQ(headless().state(), old);
    headless().frameAfter(20);
    EXPECT_NE(headless().state(), old);
    EXPECT_TRUE(headless().state().as<HubState>());
    EXPECT_FALSE(old->exists);
}

TEST_F(KsGTest, NewScaleModeMeasuresTheStageAtOnce) {
    headless().backend().resizeWindow(1920, 1080);
    // Judging by these numbers, with the argument true the height follows the width ratio. 1920 /
    // 680 ≈ 2.824, and 512 × 2.824 = 1445.6, read as 1445. The game is then centred at (1080 −
    // 1445) / 2 = −182.5, read as −182.
    auto fill = platform::make<kestrel::RatioScaleMode>(true);
    KsG::set_scaleMode(fill);
    EXPECT_EQ(KsG::scaleMode, fill);
    EXPECT_EQ(fill->gameSize->x, 1920);
    EXPECT_EQ(fill->gameSize->y, 1445);
    EXPECT_EQ(headless().game().get_y(), -182);
}

}  // namespace
