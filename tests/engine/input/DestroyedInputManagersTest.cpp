// The engine's own input managers and default camera destroyed while a state runs (a line typed
// in the console can do it): whatever reads them every frame finds them safe to read, and the
// next state switch brings the managers back.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/KsState.h"
#include "engine/core/frontEnds/InputFrontEnd.h"
#include "engine/input/KsBaseKeyList.h"
#include "engine/input/KsInputState.h"
#include "engine/input/KsPointer.h"
#include "engine/input/gamepad/KsGamepadManager.h"
#include "engine/input/keyboard/KsKey.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/touch/KsTouchManager.h"
#include "engine/math/KsPoint.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/list/JoystickEvent.h"
#include "platform/display/list/Sprite.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Reflect.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::KsG;
using kestrel::KsKey;
using platform::Ref;

// Each probe helper sends one raw event through the backend and reads its manager right away, with
// no frame run in between. The keyboard, mouse and touch probes then undo their press, so a later
// probe starts from rest. The gamepad probe sends only a button-down on device 0, button 1.
class DestroyedInputManagersTest : public testsupport::HeadlessGameTest {
protected:
    static constexpr int FRAME_MS = 17;

    // Runs once per test; the state-switch test also calls start() again for each case, to begin
    // from a fresh game.
    void SetUp() override { start(); }
    platform::HeadlessBackend& backend() { return headless().backend(); }
    void frame() { headless().frameAfter(FRAME_MS); }
    // Queues a new empty state and runs one frame; the tests read the restored managers only after
    // that frame.
    void switchState() {
        KsG::switchState(platform::create<kestrel::KsState>());
        frame();
    }

    // Whether a key press reaches the keyboard.
    bool keyboardHears() {
        backend().keyDown(KsKey::A, 'a');
        const bool heard = KsG::keys->pressed->check(KsKey::A);
        backend().keyUp(KsKey::A, 'a');
        return heard;
    }
    bool mouseHears() {
        backend().mouseDown(0);
        const bool heard = KsG::mouse->get_pressed();
        backend().mouseUp(0);
        return heard;
    }
    bool touchesHear() {
        backend().touch("touchBegin", 3, 10, 10);
        // getByID gives nullptr when no touch with ID 3 is being tracked.
        const bool heard = KsG::touches->getByID(3) != nullptr;
        backend().touch("touchEnd", 3, 10, 10);
        return heard;
    }
    bool gamepadsHear() {
        backend().joystick(platform::make<platform::JoystickEvent>(
            platform::JoystickEvent::BUTTON_DOWN, false, false, 0, 1, 0, 0));
        return KsG::gamepads->anyPressed(1);
    }
    // Short-circuits at the first probe that hears. It reads false only when all four managers are
    // silent, which is what the "inputs" case needs.
    bool anyHears() { return keyboardHears() || mouseHears() || touchesHear() || gamepadsHear(); }
};

// F is still held when the keyboard is destroyed. Every query must then read false: the list's
// check, checkStatus with ANY, the key list's property read by name and get_ANY. The next frame
// must also run without throwing.
TEST_F(DestroyedInputManagersTest, KeyChecksOnADestroyedKeyboardAnswerNotPressed) {
    backend().keyDown(KsKey::F, 'f');
    KsG::keys->destroy();
    EXPECT_FALSE(KsG::keys->justReleased->check(KsKey::F));
    EXPECT_FALSE(KsG::keys->pressed->check(KsKey::F));
    EXPECT_FALSE(KsG::keys->checkStatus(KsKey::ANY, kestrel::KsInputState::PRESSED));
    EXPECT_FALSE(
        platform::Reflect::getProperty(platform::Dynamic(KsG::keys->pressed), "F").asBool())
        << "by name too";
    EXPECT_FALSE(KsG::keys->pressed->get_ANY());
    EXPECT_NO_THROW(frame());
}

TEST_F(DestroyedInputManagersTest, ADestroyedMouseReadsUpAndStillFollowsThePointer) {
    backend().mouseDown(0);
    frame();
    ASSERT_TRUE(KsG::mouse->get_pressed());
    const Ref<platform::Sprite> container = KsG::mouse->cursorContainer;
    ASSERT_EQ(container->get_numChildren(), 1);
    // Destroying the mouse removes its one cursor child from the container it had, while x and y
    // keep following the pointer (70, 30 below).
    KsG::mouse->destroy();
    EXPECT_EQ(container->get_numChildren(), 0) << "no cursor image left standing still";
    backend().mouseMove(70, 30);
    EXPECT_NO_THROW(frame());
    EXPECT_FALSE(KsG::mouse->get_pressed());
    EXPECT_FALSE(KsG::mouse->get_justReleased());
    EXPECT_EQ(KsG::mouse->x, 70);
    EXPECT_EQ(KsG::mouse->y, 30);
}

// The camera is scrolled by (40, 25) and zoomed by 2 before it is destroyed. Afterwards both a
// null camera and the destroyed camera give world and screen positions equal to the global (100,
// 50), as on a view with no scroll and zoom 1.
TEST_F(DestroyedInputManagersTest, APointerWhoseCameraIsDestroyedIsReadAsOnAnUnmovedView) {
    KsG::camera->scroll->set(40, 25);
    KsG::camera->zoom = 2;
    auto pointer = platform::make<kestrel::KsPointer>();
    pointer->setGlobalScreenPositionUnsafe(100, 50);
    KsG::camera->destroy();
    for (const Ref<kestrel::KsCamera>& camera : {Ref<kestrel::KsCamera>(), KsG::camera}) {
        SCOPED_TRACE(camera ? "the destroyed camera given" : "the default camera");
        Ref<kestrel::KsPoint> screen = pointer->getScreenPosition(camera);
        Ref<kestrel::KsPoint> world = pointer->getWorldPosition(camera);
        EXPECT_EQ(screen->x, 100);
        EXPECT_EQ(screen->y, 50);
        EXPECT_EQ(world->x, 100);
        EXPECT_EQ(world->y, 50);
        screen->put();
        world->put();
    }
    // updatePositions goes through the destroyed default camera too, and leaves x and screenY at
    // the global values.
    pointer->updatePositions();
    EXPECT_EQ(pointer->x, 100);
    EXPECT_EQ(pointer->screenY, 50);
}

// Each case destroys one manager, or the whole input front end, and checks that its probe hears
// nothing after a frame. After a state switch all four probes must hear again, whichever one was
// destroyed.
TEST_F(DestroyedInputManagersTest, AStateSwitchBringsDestroyedManagersBack) {
    struct Case {
        const char* destroyed;
        std::function<void()> destroy;
        std::function<bool()> hears;
    };
    const Case cases[] = {
        {"keys", [] { KsG::keys->destroy(); }, [this] { return keyboardHears(); }},
        {"mouse", [] { KsG::mouse->destroy(); }, [this] { return mouseHears(); }},
        {"touches", [] { KsG::touches->destroy(); }, [this] { return touchesHear(); }},
        {"gamepads", [] { KsG::gamepads->destroy(); }, [this] { return gamepadsHear(); }},
        {"inputs", [] { KsG::inputs->destroy(); }, [this] { return anyHears(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destroyed);
        start();
        c.destroy();
        frame();
        // In the "inputs" case this needs all four probes to be silent, because anyHears ORs them.
        EXPECT_FALSE(c.hears()) << "destroyed, it hears nothing";
        switchState();
        EXPECT_TRUE(keyboardHears());
        EXPECT_TRUE(mouseHears());
        EXPECT_TRUE(touchesHear());
        EXPECT_TRUE(gamepadsHear());
    }
}

// The restored mouse must put its cursor in the game's _inputContainer, with exactly one child,
// and move that container to the pointer's x after a frame.
TEST_F(DestroyedInputManagersTest, ARestoredMouseShowsOneCursorInTheGamesInputContainer) {
    KsG::mouse->destroy();
    switchState();
    const Ref<platform::Sprite> container = KsG::game->_inputContainer;
    EXPECT_EQ(KsG::mouse->cursorContainer, container);
    EXPECT_EQ(container->get_numChildren(), 1);
    backend().mouseMove(60, 20);
    frame();
    EXPECT_EQ(container->get_x(), 60) << "the cursor follows the pointer again";
}

}  // namespace
