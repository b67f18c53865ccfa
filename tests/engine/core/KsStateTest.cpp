/*
 * Checks how a KsState opens, replaces, keeps and destroys its sub-state, and where state and
 * sub-state background colours are kept, inside a headless game. SetUp starts the game with
 * CountingState and keeps it as parent, and each test steps it by calling tryUpdate directly. The
 * counting subclasses tally updates and creations and append create, close and destroy lines to
 * the shared events list, so a test can compare the exact order of lifecycle calls. The list is
 * emptied at each SetUp.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsState.h"
#include "engine/core/KsSubState.h"
#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/system/KsBGSprite.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/tile/KsDrawStackItem.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ClassBuilder.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::KsG;
using kestrel::KsState;
using kestrel::KsSubState;
using platform::ClassInfo;
using platform::Ref;

// Global rather than a fixture member, because the close-callback lambdas built in makeSub and the
// sub-state overrides both append to it.
std::vector<std::string> events;

class CountingState : public KsState {
public:
    int updates = 0;
    void update(double elapsed) override {
        ++updates;
        KsState::update(elapsed);
    }
};

class CountingSubState : public KsSubState {
public:
    explicit CountingSubState(std::string name = "sub", int color = 0)
        : KsSubState(color), label(std::move(name)) {}
    std::string label;
    int updates = 0;
    int creates = 0;
    // Counts creations, so a kept sub-state can be shown to be created only once across
    // reopenings.
    void create() override {
        ++creates;
        events.push_back("create " + label);
    }
    void update(double elapsed) override {
        ++updates;
        KsSubState::update(elapsed);
    }
    void destroy() override {
        events.push_back("destroy " + label);
        KsSubState::destroy();
    }
};

class KsStateTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override {
        // Static, so the class is defined in ClassInfo only once per process however many tests
        // run. start needs that definition to build the state from ClassInfo::of.
        static bool registered = false;
        if (!registered) {
            registered = true;
            ClassInfo::define<CountingState>("test.core.CountingState").parent<KsState>();
        }
        events.clear();
        start(ClassInfo::of<CountingState>());
        parent = headless().state().as<CountingState>();
        ASSERT_TRUE(parent);
    }

    // One game step, straight through the state's entry point.
    void stepParent() { parent->tryUpdate(0.016); }

    Ref<CountingSubState> makeSub(const std::string& name, int color = 0) {
        auto sub = platform::create<CountingSubState>(name, color);
        // The name is captured by value, so the callback still logs the right label after makeSub
        // returns.
        sub->closeCallback = [name] { events.push_back("close " + name); };
        return sub;
    }

    Ref<CountingState> parent;
};

TEST_F(KsStateTest, OpenRequestIsCarriedOutAfterTheParentsOwnUpdate) {
    auto sub = makeSub("s");
    // Opening only records a request. subState stays empty until the next step, which updates the
    // parent first and then installs, parents and creates the sub-state.
    parent->openSubState(sub);
    EXPECT_FALSE(parent->subState);
    stepParent();
    EXPECT_EQ(parent->subState, sub);
    EXPECT_EQ(parent->updates, 1);
    EXPECT_EQ(sub->updates, 0);  // first updated in the next step
    EXPECT_EQ(sub->_parentState, parent);
    EXPECT_TRUE(sub->_created);

    stepParent();
    // Without persistentUpdate the parent waits while the sub-state runs.
    EXPECT_EQ(parent->updates, 1);
    EXPECT_EQ(sub->updates, 1);

    // With persistentUpdate set, both run in the same step, so both counters reach 2.
    parent->persistentUpdate = true;
    stepParent();
    EXPECT_EQ(parent->updates, 2);
    EXPECT_EQ(sub->updates, 2);
}

TEST_F(KsStateTest, CloseDoesNotCancelAPendingOpen) {
    auto sub = makeSub("s");
    parent->openSubState(sub);
    parent->closeSubState();
    stepParent();
    EXPECT_EQ(parent->subState, sub);
}

TEST_F(KsStateTest, ReplacingCallsCloseCallbackThenDestroysTheOldOne) {
    auto first = makeSub("one");
    auto second = makeSub("two");
    parent->openSubState(first);
    stepParent();
    parent->openSubState(second);
    stepParent();
    // Replacing runs the old sub-state's close callback before its destroy, and only then creates
    // the new one.
    EXPECT_EQ(events,
              (std::vector<std::string>{"create one", "close one", "destroy one", "create two"}));
    EXPECT_EQ(parent->subState, second);

    events.clear();
    second->close();
    stepParent();
    EXPECT_FALSE(parent->subState);
    EXPECT_EQ(events, (std::vector<std::string>{"close two", "destroy two"}));
    // Closing a sub-state that is no longer open changes nothing.
    second->close();
    EXPECT_FALSE(parent->_requestSubStateReset);
}

TEST_F(KsStateTest, AKeptSubStateReopensWithoutASecondCreate) {
    // With destroySubStates off, closing detaches the sub-state but leaves it existing, and
    // reopening skips create, so creates stays at 1.
    parent->destroySubStates = false;
    auto sub = makeSub("kept");
    parent->openSubState(sub);
    stepParent();
    parent->closeSubState();
    stepParent();
    EXPECT_FALSE(parent->subState);
    EXPECT_TRUE(sub->exists);
    parent->openSubState(sub);
    stepParent();
    EXPECT_EQ(parent->subState, sub);
    EXPECT_EQ(sub->creates, 1);
}

TEST_F(KsStateTest, DestroyingTheParentDestroysTheOpenSubStateAlways) {
    parent->destroySubStates = false;
    auto sub = makeSub("open");
    parent->openSubState(sub);
    stepParent();
    // Destroy acts at once, without a step, and ignores destroySubStates: the open sub-state is
    // destroyed and loses its parent and its background sprite.
    parent->destroy();
    EXPECT_FALSE(parent->subState);
    EXPECT_EQ(events.back(), "destroy open");
    EXPECT_FALSE(sub->_parentState);
    EXPECT_FALSE(sub->_bgSprite);
}

TEST_F(KsStateTest, BackgroundColourOfStateIsTheCamerasAndOfSubStateItsOwn) {
    parent->set_bgColor(static_cast<int>(0xFF112233));
    EXPECT_EQ(parent->get_bgColor(), static_cast<int>(0xFF112233));
    // Setting the state's colour writes the cameras' colour. A sub-state's colour only repaints
    // its own background sprite, and the cameras stay at 0xFF112233.
    EXPECT_EQ(KsG::cameras->get_bgColor(), static_cast<int>(0xFF112233));

    auto sub = makeSub("coloured", static_cast<int>(0x80000000));
    EXPECT_EQ(sub->get_bgColor(), static_cast<int>(0x80000000));
    EXPECT_EQ(sub->_bgSprite->get_pixels()->getPixel32(0, 0), static_cast<int>(0x80000000));
    sub->set_bgColor(0x40FF0000);
    EXPECT_EQ(sub->_bgSprite->get_pixels()->getPixel32(0, 0), 0x40FF0000);
    EXPECT_EQ(KsG::cameras->get_bgColor(), static_cast<int>(0xFF112233));
}

TEST_F(KsStateTest, BackgroundSpriteCoversEveryCameraWithOneScaledTile) {
    auto sub = makeSub("cover", static_cast<int>(0x80000000));
    Ref<kestrel::KsCamera> camera = KsG::camera;
    ASSERT_TRUE(camera);
    // Emptying the draw stack first means the item fetched below holds only the background
    // sprite's draw.
    camera->clearDrawStack();
    const int visibleBefore = kestrel::KsBasic::visibleCount;
    sub->_bgSprite->draw();
    EXPECT_EQ(kestrel::KsBasic::visibleCount, visibleBefore + 1);

    kestrel::KsDrawStackItem& item =
        camera->getDrawStackItem(sub->_bgSprite->graphic.get(), false, 0);
    ASSERT_EQ(item.position, 8);
    const double w = camera->width * camera->totalScaleX;
    const double h = camera->height * camera->totalScaleY;
    // The record is the scaled camera's centre, the tile, then w, 0, 0, h and a final 1. For
    // example, a 640 by 480 camera at total scale 1 gives 320, 240, tileID, 640, 0, 0, 480, 1.
    const std::vector<double> expected = {
        w / 2, h / 2, static_cast<double>(sub->_bgSprite->frame->tileID), w, 0, 0, h, 1.0};
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(item.drawData[i], expected[i]) << i;
}

}  // namespace
