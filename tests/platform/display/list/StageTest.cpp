/*
 * Drives a stage through its input, frame, resize and host entry points and checks the events and
 * host calls that result. box() builds sprites whose filled square makes them hit-testable.
 * StagePointerTest nests a button inside a panel and logs each mouse event only on the object it
 * targets. RecordingHost captures the window-level requests that the stage forwards. The last test
 * renders an unfinished drawing with several band-thread counts and requires every frame to be
 * identical.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/FocusEvent.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/KeyboardEvent.h"
#include "platform/display/list/MouseEvent.h"
#include "platform/display/list/Sprite.h"
#include "platform/display/list/Stage.h"
#include "platform/display/list/StageDisplayState.h"
#include "platform/display/list/StageHost.h"
#include "platform/display/renderer/BandedRenderer.h"

using namespace platform;

namespace {

// The fill starts at the sprite's own origin, so after set_x and set_y the square covers x..x +
// size and y..y + size in its parent.
Ref<Sprite> box(double x, double y, double size) {
    auto s = make<Sprite>();
    s->get_graphics()->beginFill(0xFF0000);
    s->get_graphics()->drawRect(0, 0, size, size);
    s->get_graphics()->endFill();
    s->set_x(x), s->set_y(y);
    return s;
}

// Records each host call as a string so the test can compare both their order and their arguments.
// Frame rates are cut to int before they are logged.
class RecordingHost : public StageHost {
public:
    std::vector<std::string> calls;
    void displayStateChanged(const std::string& s) override { calls.push_back("display " + s); }
    void frameRateChanged(double f) override { calls.push_back("rate " + std::to_string(int(f))); }
    void layoutChanged() override { calls.push_back("layout"); }
    void quitRequested() override { calls.push_back("quit"); }
};

}  // namespace

// A stage 100 x 100 with a panel holding a button; events are logged as "object:type".
class StagePointerTest : public ::testing::Test {
protected:
    // The panel covers 10..60 on the stage. The button sits at (5, 5) inside the panel, so it
    // covers 15..25 on the stage.
    Ref<Stage> stage = make<Stage>(100, 100);
    Ref<Sprite> panel = box(10, 10, 50);
    Ref<Sprite> button = box(5, 5, 10);
    std::vector<std::string> log;

    void SetUp() override {
        stage->addChild(panel);
        panel->addChild(button);
        listen(stage, "stage");
        listen(panel, "panel");
        listen(button, "button");
    }
    void listen(const Ref<DisplayObject>& o, const std::string& name) {
        for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK,
                                 MouseEvent::RIGHT_MOUSE_DOWN, MouseEvent::MOUSE_OVER,
                                 MouseEvent::MOUSE_OUT, MouseEvent::MOUSE_WHEEL}) {
            // Logging only when the target equals the current target keeps bubbled copies out of
            // the log, so each entry names the object the event was aimed at.
            o->addEventListener(type, [this, name](Event* e) {
                if (e->get_target() == e->get_currentTarget())
                    log.push_back(name + ":" + e->get_type());
            });
        }
    }
};

TEST_F(StagePointerTest, ButtonsTargetTheTopmostObjectAndBubbleToTheStage) {
    std::vector<double> local;
    int bubbled = 0;
    stage->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event* e) {
        ++bubbled;
        // localX and localY are relative to the target: (17, 18) minus the button's stage origin
        // (15, 15) gives (2, 3).
        local = {e->as<MouseEvent>()->localX, e->as<MouseEvent>()->localY};
    });
    stage->handleMouseMove(17, 18);
    log.clear();
    stage->handleMouseButton(0, true);
    stage->handleMouseButton(0, false);
    // Pressing and releasing over the same object adds a click after mouseUp.
    EXPECT_EQ(log,
              (std::vector<std::string>{"button:mouseDown", "button:mouseUp", "button:click"}));
    EXPECT_EQ(bubbled, 1);
    EXPECT_EQ(local, (std::vector<double>{2, 3}));
}

TEST_F(StagePointerTest, EmptyAreasTargetTheStageAndRightButtonHasItsOwnEvents) {
    stage->handleMouseMove(90, 90);
    log.clear();
    // Nothing but the stage lies under (90, 90), so the stage is the target. Button index 2 raises
    // rightMouseDown rather than mouseDown.
    stage->handleMouseButton(2, true);
    stage->handleMouseWheel(3);
    EXPECT_EQ(log, (std::vector<std::string>{"stage:rightMouseDown", "stage:mouseWheel"}));
}

TEST_F(StagePointerTest, MouseChildrenOffMakesTheContainerTheTarget) {
    // With mouseChildren off, the panel takes hits aimed at its children, so (17, 18) targets the
    // panel instead of the button.
    panel->set_mouseChildren(false);
    stage->handleMouseMove(17, 18);
    log.clear();
    stage->handleMouseButton(0, true);
    EXPECT_EQ(log, (std::vector<std::string>{"panel:mouseDown"}));
}

TEST_F(StagePointerTest, MouseEnabledOffLetsThePointerThrough) {
    // Hit testing skips the button, so the panel beneath it becomes the target.
    button->set_mouseEnabled(false);
    stage->handleMouseMove(17, 18);
    log.clear();
    stage->handleMouseButton(0, true);
    EXPECT_EQ(log, (std::vector<std::string>{"panel:mouseDown"}));
}

TEST_F(StagePointerTest, MovingBetweenObjectsRaisesOutThenOver) {
    stage->handleMouseMove(12, 12);  // panel
    stage->handleMouseMove(17, 17);  // button
    stage->handleMouseMove(95, 95);  // stage
    // Each move raises mouseOut on the object left before mouseOver on the object entered.
    EXPECT_EQ(log,
              (std::vector<std::string>{"panel:mouseOver", "panel:mouseOut", "button:mouseOver",
                                        "button:mouseOut", "stage:mouseOver"}));
}

TEST_F(StagePointerTest, PressAndReleaseOnDifferentObjectsIsNoClick) {
    stage->handleMouseMove(17, 17);
    stage->handleMouseButton(0, true);
    stage->handleMouseMove(95, 95);
    log.clear();
    // The press was on the button and the release on the stage, so only mouseUp reaches the stage
    // and no click follows.
    stage->handleMouseButton(0, false);
    EXPECT_EQ(log, (std::vector<std::string>{"stage:mouseUp"}));
}

TEST_F(StagePointerTest, MouseXFollowsThePointerInLocalCoordinates) {
    stage->handleMouseMove(40, 50);
    // The button's stage origin is (15, 15), so the pointer at (40, 50) is at (25, 35) in the
    // button's coordinates.
    EXPECT_DOUBLE_EQ(button->get_mouseX(), 25);
    EXPECT_DOUBLE_EQ(button->get_mouseY(), 35);
}

TEST(StageTest, KeysGoToTheFocusAndBubbleToTheStage) {
    auto stage = make<Stage>(10, 10);
    auto field = make<Sprite>();
    stage->addChild(field);
    std::vector<std::string> log;
    stage->addEventListener(KeyboardEvent::KEY_UP, [&](Event* e) {
        log.push_back("stage " + std::to_string(e->as<KeyboardEvent>()->keyCode) + " from " +
                      (e->get_target() == stage ? "stage" : "field"));
    });
    for (const char* type : {FocusEvent::FOCUS_IN, FocusEvent::FOCUS_OUT})
        field->addEventListener(type, [&](Event* e) {
            if (e->get_target() == field) log.push_back("field " + e->get_type());
        });
    // With false as the first argument the stage raises KEY_UP. With nothing focused, the stage
    // itself is the target.
    stage->handleKey(false, 27, 27);
    // Focusing field raises focusIn on it, and later keys target field and bubble up to the stage.
    stage->set_focus(field);
    stage->handleKey(false, 70, 102);
    stage->removeChild(field);  // focus leaves with it
    stage->handleKey(false, 48, 48);
    // No focusOut reaches field when it is removed, yet its focus is cleared, as the last check
    // confirms.
    EXPECT_EQ(log, (std::vector<std::string>{"stage 27 from stage", "field focusIn",
                                             "stage 70 from field", "stage 48 from stage"}));
    EXPECT_EQ(stage->get_focus(), nullptr);
}

TEST(StageTest, EnterFrameReachesListenersOffTheStageToo) {
    auto stage = make<Stage>(10, 10);
    auto offStage = make<Sprite>();
    int frames = 0, stageFrames = 0;
    offStage->addEventListener(Event::ENTER_FRAME, [&](Event*) { ++frames; });
    stage->addEventListener(Event::ENTER_FRAME, [&](Event*) { ++stageFrames; });
    // ENTER_FRAME reaches offStage even though it was never added to the stage.
    stage->enterFrame();
    stage->enterFrame();
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(stageFrames, 2);
    offStage.reset();  // a destroyed listener is forgotten
    stage->enterFrame();
    EXPECT_EQ(stageFrames, 3);
}

TEST(StageTest, ResizeIsRaisedOnlyForRealChanges) {
    auto stage = make<Stage>(10, 10);
    int resizes = 0;
    stage->addEventListener(Event::RESIZE, [&](Event*) { ++resizes; });
    // Resizing to the current size raises nothing. Only the width change raises RESIZE, and
    // renderFrame then returns a bitmap of the new width.
    stage->resize(10, 10);
    stage->resize(20, 10);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(stage->get_stageWidth(), 20);
    EXPECT_EQ(stage->renderFrame()->get_width(), 20);
}

TEST(StageTest, WindowSettingsArePassedToTheHost) {
    auto stage = make<Stage>(10, 10);
    RecordingHost host;
    // setHost takes a plain pointer; host stays on this frame for the rest of the test.
    stage->setHost(&host);
    stage->set_displayState(StageDisplayState::FULL_SCREEN);
    stage->set_displayState("sideways");  // not a state: ignored
    stage->set_frameRate(10);
    stage->set_frameRate(0);  // not a rate: ignored
    stage->quit();
    // Only accepted settings are forwarded, in call order. quit is both forwarded and remembered
    // by the stage.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"display fullScreen", "rate 10", "quit"}));
    EXPECT_EQ(stage->get_displayState(), StageDisplayState::FULL_SCREEN);
    EXPECT_TRUE(stage->quitWasRequested());
}

// A drawing whose fill and outline are still open when the frame is planned (nothing ever asked
// it for its commands) is finished by the plan on this thread and drawn the same on every
// thread count: the band threads only read it.
TEST(StageTest, ADrawingLeftOpenIsFinishedByThePlanAndDrawnTheSameOnEveryThreadCount) {
    std::vector<std::uint32_t> single;
    for (int threads : {1, 2, 4, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        // The thread count is a process-wide default. It is set before each stage is built and
        // reset after the loop, so later tests do not inherit the last count.
        BandedRenderer::setDefaultThreads(threads);
        auto stage = make<Stage>(64, 96);
        stage->set_color(0x000000);
        auto drawing = make<Sprite>();
        const Ref<Graphics>& g = drawing->get_graphics();
        g->beginFill(0x0000FF);
        g->drawRect(8, 8, 40, 70);
        g->lineStyle(4, 0x00FF00);
        g->moveTo(2, 90);
        g->lineTo(62, 90);  // no endFill: the fill and the outline stay open
        stage->addChild(drawing);
        ASSERT_FALSE(g->isRecordingFinished());
        // renderFrame finishes the open recording before drawing, as the next check confirms.
        const Ref<BitmapData>& frame = stage->renderFrame();
        EXPECT_TRUE(g->isRecordingFinished());
        const auto at = [&](int x, int y) {
            return static_cast<std::uint32_t>(frame->getPixel32(x, y));
        };
        // The rectangle covers 8..48 by 8..78, and the 4-wide outline at y 90 covers rows 88..92.
        // (55, 40) lies outside both.
        EXPECT_EQ(at(20, 40), 0xFF0000FFu) << "the open fill";
        EXPECT_EQ(at(30, 90), 0xFF00FF00u) << "the open outline";
        EXPECT_EQ(at(55, 40), 0xFF000000u) << "the background";
        std::vector<std::uint32_t> pixels(frame->pixels(), frame->pixels() + 64 * 96);
        // The first pass, with one thread, sets the reference, and every later thread count must
        // match it pixel for pixel.
        if (single.empty()) single = pixels;
        EXPECT_TRUE(pixels == single) << "differs from one thread";
    }
    BandedRenderer::setDefaultThreads(0);
}
