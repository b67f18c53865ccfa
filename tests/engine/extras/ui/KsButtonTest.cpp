/*
 * Drives button widgets through a headless game, feeding mouse and touch input to the backend and
 * stepping the mouse and touch managers before the button's own update. Each step records the
 * button's status, and the button's event callbacks append their names to `events`, so a sequence
 * of actions can be compared with the expected events and statuses. The sequences are repeated
 * under different camera setups by shifting the pointer so that it lands on the button as one
 * camera sees it. Further tests cover the button's own input state, invisibility, event sounds and
 * a button destroyed from its own callback. The rest cover label placement and alpha, the frame
 * shown for each status, and making buttons by class name.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/debug/Tracker.h"
#include "engine/debug/TrackerProfile.h"
#include "engine/display/text/KsText.h"
#include "engine/extras/ui/KsButton.h"
#include "engine/extras/ui/GraphicButton.h"
#include "engine/extras/ui/KsButtonEvent.h"
#include "engine/extras/ui/KsTypedButton.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/input/KsInput.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/mouse/KsMouseButton.h"
#include "engine/input/mouse/KsMouseButtonID.h"
#include "engine/input/touch/KsTouchManager.h"
#include "engine/math/KsPoint.h"
#include "engine/system/SoundTestSupport.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/list/BitmapData.h"
#include "platform/media/Mixer.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ByteArray.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Reflect.h"
#include "platform/system/EmbeddedResources.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::KsButton;
using kestrel::KsG;
using kestrel::KsTypedButton;
using platform::Ref;

// Status values as the button reports them: normal, highlighted and pressed.
constexpr int N = KsTypedButton::NORMAL;
constexpr int H = KsTypedButton::HIGHLIGHT;
constexpr int P = KsTypedButton::PRESSED;

// What happens to the pointers between the button's updates.
enum class Act {
    MoveIn,    // the mouse onto the button
    MoveOut,   // the mouse away from it
    MoveIn11,  // the mouse 11 pixels to the right, still on the button
    LeftDown,
    LeftUp,
    RightDown,
    RightUp,
    TouchIn,   // a touch begins on the button
    TouchOut,  // the touch moves off it
    TouchEnd,  // the touch ends where it is
    Step,      // the input managers and the button update; the status is recorded
};

// The cameras the button is drawn on, and how far right of the button's screen position the
// pointer must stand for one of them to see it on the button.
struct CameraSetup {
    const char* name;
    int secondCameraX;  // -1: only the game's camera
    int pointerShift;
};

// The built-in button sheet is not linked into the tests: one of the same layout stands in
// for it, three 80 x 20 frames (normal, highlighted, pressed) stacked from the top.
void embedButtonSheet() {
    // The sheet is registered under the same resource name the button loads from.
    const char* name = kestrel::GraphicButton::resourceName.c_str();
    // Returns early if the sheet is already present, so running the suite setup again does not
    // register it twice.
    if (platform::EmbeddedResources::has(name)) return;
    const auto sheet = platform::make<platform::BitmapData>(80, 60, true, 0);
    const int faces[] = {static_cast<int>(0xFFC0C0C0), static_cast<int>(0xFFD3D3D3),
                         static_cast<int>(0xFFA1A1A1)};
    // Fills each 20-pixel band with its own colour so that every frame differs.
    for (int i = 0; i < 3; ++i) sheet->fillRect(platform::Rectangle(0, 20 * i, 80, 20), faces[i]);
    // The resource table keeps a view of the bytes, not a copy: they live as long as the tests.
    static const Ref<platform::ByteArray> png = sheet->encode(platform::Rectangle(0, 0, 80, 60));
    platform::EmbeddedResources::add(name, png->data(),
                                     static_cast<std::size_t>(png->get_length()));
}

// A button at (100, 100) (80 x 20) in a headless game; its events are written to `events`.
class KsButtonTest : public testsupport::HeadlessGameTest {
protected:
    // Runs once per suite, after the base setup, so the sheet exists before any button loads its
    // graphic.
    static void SetUpTestSuite() {
        HeadlessGameTest::SetUpTestSuite();
        embedButtonSheet();
    }
    void SetUp() override { restart(); }

    // A fresh game with the pointer away from the button (the stage keeps the pointer's
    // position from one game to the next).
    void restart(const CameraSetup& cameras = {"the game's camera", -1, 0}) {
        // start() begins a new game; the optional second camera is added to that game's camera
        // list.
        start();
        shift = cameras.pointerShift;
        if (cameras.secondCameraX >= 0) {
            KsG::cameras->add(
                platform::make<kestrel::KsCamera>(cameras.secondCameraX, 0, 340, 512, 1));
        }
        // (600, 400) lies outside the button's 100..180 x 100..120 area, and outside it again
        // after a shift of 340.
        backend().mouseMove(600, 400);
    }

    void TearDown() override {
        if (button) button->destroy();
        button = nullptr;
        HeadlessGameTest::TearDown();
    }

    // Installs recording callbacks on all four events; a button passed in (such as a KsButton) is
    // used instead of a new KsTypedButton.
    Ref<KsTypedButton> makeButton(Ref<KsTypedButton> made = nullptr) {
        button = made ? made : platform::create<KsTypedButton>(100, 100);
        button->onUp->callback = [this] { events.push_back("up"); };
        button->onDown->callback = [this] { events.push_back("down"); };
        button->onOver->callback = [this] { events.push_back("over"); };
        button->onOut->callback = [this] { events.push_back("out"); };
        return button;
    }

    platform::HeadlessBackend& backend() { return headless().backend(); }

    // Input managers update first so that the button's update sees this step's pointer state.
    void step() {
        KsG::mouse->update();
        KsG::touches->update();
        if (button) button->update(0);
    }

    // Backend actions only queue input; nothing reaches the button until a Step.
    void run(const std::vector<Act>& acts) {
        for (const Act act : acts) {
            switch (act) {
                case Act::MoveIn: mouseAt(120, 110); break;
                case Act::MoveOut: mouseAt(300, 300); break;
                case Act::MoveIn11: mouseAt(131, 110); break;
                case Act::LeftDown: backend().mouseDown(0); break;
                case Act::LeftUp: backend().mouseUp(0); break;
                case Act::RightDown: backend().mouseDown(2); break;
                case Act::RightUp: backend().mouseUp(2); break;
                case Act::TouchIn: touchAt("touchBegin", 120, 110); break;
                case Act::TouchOut: touchAt("touchMove", 300, 300); break;
                // Ends the touch at its last position, so the end alone does not move it.
                case Act::TouchEnd: touchAt("touchEnd", touchX, touchY); break;
                case Act::Step:
                    step();
                    // A button already destroyed and cleared is recorded as -1.
                    statuses.push_back(button ? button->status : -1);
                    break;
            }
        }
    }

    // The shift moves the pointer into the area where the chosen camera sees the button.
    void mouseAt(int x, int y) { backend().mouseMove(x + shift, y); }
    void touchAt(const char* type, int x, int y) {
        touchX = x;
        touchY = y;
        backend().touch(type, 1, x + shift, y);
    }

    Ref<KsTypedButton> button;
    std::vector<std::string> events;
    std::vector<int> statuses;
    int shift = 0;
    int touchX = 0;
    int touchY = 0;
};

using Events = std::vector<std::string>;
using Statuses = std::vector<int>;

TEST_F(KsButtonTest, StatusAndEventsFollowThePointersOnEveryCamera) {
    struct Sequence {
        const char* name;
        std::function<void(KsTypedButton&)> setup;
        std::vector<Act> acts;
        Events events;
        Statuses statuses;
    };
    using A = Act;
    // Each statuses list has one entry per Step in the acts, in the same order.
    const Sequence sequences[] = {
        {"hover, press, release inside: the click, then hovered again",
         nullptr,
         {A::MoveIn, A::Step, A::LeftDown, A::Step, A::Step, A::LeftUp, A::Step},
         {"over", "down", "up", "over"},
         {H, P, P, H}},
        {"press inside, drag out, release outside: no click",
         nullptr,
         {A::MoveIn, A::Step, A::LeftDown, A::Step, A::MoveOut, A::Step, A::LeftUp, A::Step},
         {"over", "down", "out"},
         {H, P, N, N}},
        {"a press that moves further than maxInputMovement leaves the button",
         [](KsTypedButton& b) { b.maxInputMovement = 10; },
         {A::MoveIn, A::Step, A::LeftDown, A::Step, A::MoveIn11, A::Step, A::LeftUp, A::Step},
         {"over", "down", "out"},
         {H, P, N, N}},
        {"a held button swipes in and presses",
         nullptr,
         {A::LeftDown, A::Step, A::MoveIn, A::Step, A::LeftUp, A::Step},
         {"down", "up", "over"},
         {N, P, H}},
        {"without swiping a held button only highlights",
         [](KsTypedButton& b) { b.allowSwiping = false; },
         {A::LeftDown, A::Step, A::MoveIn, A::Step, A::LeftUp, A::Step},
         {"over"},
         {N, H, H}},
        {"right button only: the left one highlights, the right release is an out, the "
         "primary release anywhere is the click",
         [](KsTypedButton& b) { b.mouseButtons = {kestrel::KsMouseButtonID::RIGHT}; },
         {A::MoveIn, A::LeftDown, A::Step, A::LeftUp, A::RightDown, A::Step, A::RightUp, A::Step,
          A::RightDown, A::Step, A::MoveOut, A::LeftDown, A::LeftUp, A::Step},
         {"over", "down", "out", "down", "up"},
         {H, P, N, P, N}},
        {"ids other than the three mouse buttons are ignored",
         [](KsTypedButton& b) {
             b.mouseButtons = {7, kestrel::KsMouseButtonID::LEFT};
         },
         {A::MoveIn, A::Step, A::LeftDown, A::Step},
         {"over", "down"},
         {H, P}},
        // A touch ended while it was still listed is seen once more, released, over the button.
        {"touch pressed and released on the button",
         nullptr,
         {A::TouchIn, A::Step, A::Step, A::TouchEnd, A::Step, A::Step, A::Step},
         {"down", "up", "over", "out"},
         {P, P, N, H, N}},
        // The release of the touch that pressed the button is its up, wherever it ends.
        {"touch dragged off and released outside",
         nullptr,
         {A::TouchIn, A::Step, A::TouchOut, A::Step, A::TouchEnd, A::Step},
         {"down", "out", "up"},
         {P, N, N}},
    };
    // With the second camera at x = 340, the pointer at 460 covers the button only in that
    // camera's view. With both cameras at 0, the button must still raise each event once per
    // update.
    const CameraSetup cameras[] = {
        {"the game's camera", -1, 0},
        {"a second camera on the right, the only one that sees the pointer on the button", 340,
         340},
        {"two cameras that both see it: one event per update", 0, 0},
    };
    for (const CameraSetup& cameraSetup : cameras) {
        for (const Sequence& sequence : sequences) {
            SCOPED_TRACE(std::string(cameraSetup.name) + " / " + sequence.name);
            // Each run starts from a new game so that no pointer or touch state carries over
            // between runs.
            restart(cameraSetup);
            makeButton();
            if (sequence.setup) sequence.setup(*button);
            // Clears anything recorded while the button was being made and set up.
            events.clear();
            statuses.clear();
            run(sequence.acts);
            EXPECT_EQ(events, sequence.events);
            EXPECT_EQ(statuses, sequence.statuses);
            // Destroying here, rather than in TearDown, lets the next iteration make its own
            // button.
            button->destroy();
            button = nullptr;
        }
    }
}

// The button exposes the input that pressed it: justPressed on the first step, pressed later, and
// justReleased once the backend releases.
TEST_F(KsButtonTest, TheButtonsOwnInputMirrorsTheStatus) {
    makeButton();
    run({Act::MoveIn, Act::LeftDown, Act::Step});
    EXPECT_TRUE(button->get_justPressed());
    // While pressed by the left mouse button, that mouse button object is the button's current
    // input.
    EXPECT_EQ(button->currentInput, kestrel::KsG::mouse->_leftButton);
    run({Act::Step, Act::Step});
    EXPECT_TRUE(button->get_pressed());
    EXPECT_FALSE(button->get_justPressed());
    // These checks follow the release directly, with no further Step in between.
    run({Act::LeftUp});
    EXPECT_TRUE(button->get_justReleased());
    EXPECT_FALSE(button->get_pressed());
    EXPECT_EQ(button->currentInput, nullptr);
}

// Once hidden, the button neither leaves the pressed state on move-out nor raises an up or out
// event on release.
TEST_F(KsButtonTest, AnInvisibleButtonKeepsItsStatusAndTheStageIgnoresIt) {
    makeButton();
    run({Act::MoveIn, Act::LeftDown, Act::Step});
    ASSERT_EQ(button->status, P);
    button->set_visible(false);
    run({Act::MoveOut, Act::Step, Act::LeftUp, Act::Step});
    EXPECT_EQ(button->status, P);
    EXPECT_EQ(events, (Events{"down"}));
}

// The down callback runs before its sound starts, and each new down restarts the sound on a new
// channel at time 0.
TEST_F(KsButtonTest, EveryEventPlaysItsSoundFromTheStartAfterItsCallback) {
    makeButton();
    std::vector<bool> playingWhenCalled;
    Ref<kestrel::KsSound> sound = platform::create<kestrel::KsSound>();
    sound->loadEmbedded(soundtest::makeSound(2000));
    button->onDown->sound = sound;
    // Records whether the sound is playing at the moment the callback runs.
    button->onDown->callback = [&] { playingWhenCalled.push_back(sound->get_playing()); };
    run({Act::MoveIn, Act::LeftDown, Act::Step});
    ASSERT_TRUE(sound->get_playing());
    const Ref<platform::SoundChannel> firstChannel = sound->_channel;
    // Advances the mixer so that the first play has progressed before the second press.
    platform::Mixer::instance().advance(500);

    run({Act::LeftUp, Act::Step, Act::LeftDown, Act::Step});
    // The first call sees no sound yet; the second sees the first play still running.
    EXPECT_EQ(playingWhenCalled, (std::vector<bool>{false, true}));
    EXPECT_NE(sound->_channel, firstChannel);  // started again, not resumed
    EXPECT_DOUBLE_EQ(sound->time, 0);
}

// When a callback destroys the button, no later event or camera check for that update runs, and
// the event's sound stops.
TEST_F(KsButtonTest, AButtonDestroyedByItsOwnCallbackStopsThere) {
    struct Case {
        const char* name;
        int secondCameraX;
        std::vector<Act> acts;
        const char* destroyingEvent;
        Events events;
    };
    const Case cases[] = {
        {"over, with a second camera still to test", 0, {Act::MoveIn, Act::Step}, "over", {"over"}},
        {"down, then the release",
         0,
         {Act::MoveIn, Act::LeftDown, Act::Step, Act::LeftUp, Act::Step},
         "down",
         {"down"}},
        {"up from the stage",
         -1,
         {Act::MoveIn, Act::LeftDown, Act::Step, Act::LeftUp, Act::Step},
         "up",
         {"down", "up"}},
        {"up of a touch",
         -1,
         {Act::TouchIn, Act::Step, Act::TouchEnd, Act::Step, Act::Step},
         "up",
         {"down", "up"}},
        {"out", -1, {Act::MoveIn, Act::Step, Act::MoveOut, Act::Step}, "out", {"over", "out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart({c.name, c.secondCameraX, 0});
        makeButton();
        events.clear();
        Ref<kestrel::KsSound> sound = platform::create<kestrel::KsSound>();
        sound->loadEmbedded(soundtest::makeSound(2000));
        // A raw pointer is captured so that the callbacks hold no reference to the button.
        KsTypedButton* raw = button.get();
        for (const Ref<kestrel::KsButtonEvent>& event :
             {button->onUp, button->onDown, button->onOver, button->onOut}) {
            // Keeps the recording callback so that the wrapper still appends the event's name
            // before deciding whether to destroy.
            const auto record = event->callback;
            event->sound = sound;
            event->callback = [this, record, raw, &c] {
                record();
                // Only the case's chosen event destroys the button; the others just record.
                if (events.back() != c.destroyingEvent) return;
                raw->destroy();
                button = nullptr;  // the stage's listener was the last other holder
            };
        }
        run(c.acts);
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(sound->get_playing());  // the event's sound went with the button
        EXPECT_EQ(button, nullptr);
    }
}

// The label keeps its place when only the status changes, follows the button's floored position,
// and takes the button's alpha times a per-status factor.
TEST_F(KsButtonTest, TheLabelMovesOnlyWithTheButtonAndFadesWithTheStatus) {
    const Ref<KsButton> made = platform::create<KsButton>(100, 100, std::string("Go"));
    makeButton(made);
    const Ref<kestrel::KsSprite> label = made->label;
    ASSERT_TRUE(label);
    // The label and the button share one scrollFactor object.
    EXPECT_EQ(label->scrollFactor, made->scrollFactor);
    made->set_alpha(0.5);

    struct Case {
        int status;
        double offsetX, offsetY, alphaFactor;
    };
    // Per status, the expected label offset from the button and the alpha factor. For example, a
    // pressed button at x 40.7 is floored to 40, so its label sits at 39 and has alpha 0.5 * 0.5.
    for (const Case& c : {Case{N, -1, 3, 0.8}, Case{H, -1, 3, 1.0}, Case{P, -1, 4, 0.5}}) {
        SCOPED_TRACE(c.status);
        made->set_x(100);
        made->set_y(100);
        const double x = label->x;
        const double y = label->y;
        made->set_status(c.status);
        EXPECT_EQ(label->x, x);  // a status change alone does not move the label
        EXPECT_EQ(label->y, y);
        EXPECT_DOUBLE_EQ(label->alpha, 0.5 * c.alphaFactor);
        made->set_x(40.7);  // floored: the button places itself on whole pixels
        made->set_y(60);
        EXPECT_EQ(label->x, 40 + c.offsetX);
        EXPECT_EQ(label->y, 60 + c.offsetY);
    }
}

TEST_F(KsButtonTest, TheTextLabelIsMadeOnceWhenTheTextIsFirstSet) {
    const Ref<KsButton> made = platform::create<KsButton>(10, 20);
    EXPECT_FALSE(made->label);
    EXPECT_EQ(made->get_text(), std::nullopt);
    made->set_text(std::string("Start"));
    const Ref<kestrel::KsText> text = made->textLabel();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->get_text(), "Start");
    // A button at (10, 20) puts its label at (9, 23), an offset of -1 and +3.
    EXPECT_EQ(text->x, 9);
    EXPECT_EQ(text->y, 23);
    // The field width matches the 80-pixel width of the built-in frame.
    EXPECT_DOUBLE_EQ(text->get_fieldWidth(), 80);
    EXPECT_DOUBLE_EQ(text->get_size(), 8);
    EXPECT_EQ(text->get_alignment(), "center");
    EXPECT_DOUBLE_EQ(text->alpha, 0.8);
    made->set_text(std::string("Stop"));
    // A second text reuses the same label object instead of making a new one.
    EXPECT_EQ(made->label, text);
    EXPECT_EQ(made->get_text(), "Stop");
    // A new look lays the text out again at the button's width.
    made->loadGraphic(platform::Dynamic(platform::make<platform::BitmapData>(120, 30, true, -1)));
    EXPECT_DOUBLE_EQ(text->get_fieldWidth(), 120);
    EXPECT_EQ(text->frameWidth, 120);
    made->destroy();
    EXPECT_FALSE(made->label);
}

TEST_F(KsButtonTest, EachStatusShowsItsFrameAndAOneFrameGraphicShowsItForAll) {
    makeButton();
    struct Case {
        const char* name;
        bool oneFrame;
        // The expected frames are listed in N, H, P order and indexed by the status value.
        std::vector<int> frames;  // per status N, H, P
    };
    for (const Case& c : {Case{"the built-in sheet", false, {0, 1, 2}},
                          Case{"a single 10 x 10 frame", true, {0, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        if (c.oneFrame) {
            button->loadGraphic(
                platform::Dynamic(platform::make<platform::BitmapData>(10, 10, true, -1)));
        } else {
            EXPECT_EQ(button->numFrames, 3);
            EXPECT_EQ(button->frameWidth, 80);
            EXPECT_EQ(button->frameHeight, 20);
        }
        for (int status : {N, H, P}) {
            button->set_status(status);
            // The status animation is chosen and then advanced so that frameIndex reflects the new
            // status.
            button->updateStatusAnimation();
            button->updateAnimation(0);
            EXPECT_EQ(button->animation->frameIndex, c.frames[static_cast<std::size_t>(status)]);
        }
    }
}

TEST_F(KsButtonTest, ButtonsAreMadeAndWorkedByName) {
    const platform::ClassInfo* cls = platform::ClassInfo::resolve("kestrel.ui.KsButton");
    ASSERT_TRUE(cls);
    const platform::Dynamic made = cls->createInstance(
        {platform::Dynamic(5.0), platform::Dynamic(6.0), platform::Dynamic("Fire")});
    EXPECT_EQ(platform::Reflect::getProperty(made, "text").toString(), "Fire");
    EXPECT_EQ(platform::Reflect::getProperty(made, "status").toInt(), N);
    // The status constant is read from the class itself through reflection.
    EXPECT_EQ(platform::Reflect::getProperty(platform::Dynamic(cls), "PRESSED").toInt(), P);
    platform::Reflect::setProperty(made, "x", platform::Dynamic(50.0));
    // Setting x to 50 puts the label at 49, the same -1 offset used for the text.
    EXPECT_EQ(made.cast<KsButton>()->label->x, 49);
    ASSERT_TRUE(platform::ClassInfo::resolve("kestrel.ui.KsTypedButton"));
    const platform::Dynamic typed =
        platform::ClassInfo::resolve("kestrel.ui.KsTypedButton")->createInstance({});
    EXPECT_EQ(platform::Reflect::getProperty(typed, "label").isNull(), true);
    // The debugger's tracker shows a button's status through its profile, found by class.
    const Ref<kestrel::TrackerProfile> profile = kestrel::Tracker::findProfile(made);
    ASSERT_TRUE(profile);
    // The profile found for a KsButton is the one registered for KsTypedButton's class, since the
    // lookup goes by class.
    EXPECT_EQ(profile->objectClass, platform::ClassInfo::resolve("kestrel.ui.KsTypedButton"));
    EXPECT_EQ(profile->variables, (std::vector<std::string>{"status", "labelAlphas"}));
    made.cast<KsButton>()->destroy();
    typed.cast<KsTypedButton>()->destroy();
}

}  // namespace
