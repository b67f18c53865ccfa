#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/SdlBackend.h"
#include "platform/backend/Timer.h"
#include "platform/backend/WindowFlags.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/FocusEvent.h"
#include "platform/display/list/JoystickEvent.h"
#include "platform/display/list/KeyboardEvent.h"
#include "platform/display/list/MouseEvent.h"
#include "platform/display/list/Shape.h"
#include "platform/display/list/StageDisplayState.h"
#include "platform/display/list/StageScaleMode.h"
#include "support/PrivateXServer.h"

// Last: Xlib defines macros such as None and Bool.
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace platform;
using testsupport::PrivateXServer;

// SDL's D-Bus connection keeps one block to the end of the process; it is not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus\n"; }

class SdlBackendTest : public ::testing::Test {
protected:
    // The suite runs on the display it is given, else on an X server of its own.
    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        if ((display && *display) || !PrivateXServer::installed()) return;
        server = std::make_unique<PrivateXServer>("320x240x24");
        if (!server->name().empty()) setenv("DISPLAY", server->name().c_str(), 1);
    }
    static void TearDownTestSuite() {
        if (!server) return;
        server.reset();
        unsetenv("DISPLAY");
    }
    static inline std::unique_ptr<PrivateXServer> server;

    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!server && !(display && *display)) GTEST_SKIP() << "no X display and no Xvfb";
        if (server && server->name().empty()) {
            FAIL() << "Xvfb did not start:\n" << server->log();
        }
        backend = std::make_unique<SdlBackend>();
        if (backend->open(WindowConfig{64, 48, 60, 0x0000FF, 0, "test"})) return;
        // On the suite's own server a window must open; another display may refuse one.
        ASSERT_EQ(server, nullptr) << "no window on the suite's X server:\n" << server->log();
        GTEST_SKIP() << "SDL cannot open a window here";
    }
    void TearDown() override {
        backend.reset();
        Timer::stopAll();
    }
    std::unique_ptr<SdlBackend> backend;
};

TEST_F(SdlBackendTest, ShowsTheStageFrameInTheWindow) {
    auto shape = make<Shape>();
    shape->get_graphics()->beginFill(0xFF0000);
    shape->get_graphics()->drawRect(0, 0, 32, 48);
    shape->get_graphics()->endFill();
    backend->stage()->addChild(shape);
    for (int i = 0; i < 3; ++i) backend->pumpAndStep();
    Ref<BitmapData> shown = backend->readWindowPixels();
    ASSERT_EQ(shown->get_width(), 64);
    EXPECT_EQ(shown->getPixel32(10, 20), static_cast<int>(0xFFFF0000));
    EXPECT_EQ(shown->getPixel32(50, 20), static_cast<int>(0xFF0000FF));
}

TEST_F(SdlBackendTest, RunLoopsUntilTheStageQuits) {
    Stage* stage = backend->stage();
    stage->set_frameRate(120);
    int frames = 0;
    stage->addEventListener(Event::ENTER_FRAME, [&](Event*) {
        if (++frames == 3) stage->quit();
    });
    EXPECT_EQ(backend->run(), 0);
    EXPECT_EQ(frames, 3);
}

TEST_F(SdlBackendTest, KeysAndFocusArriveAsStageEvents) {
    std::vector<std::string> log;
    Stage* stage = backend->stage();
    stage->addEventListener(FocusEvent::FOCUS_IN, [&](Event*) { log.push_back("focusIn"); });
    stage->addEventListener(KeyboardEvent::KEY_UP, [&](Event* e) {
        log.push_back("keyUp " + std::to_string(e->as<KeyboardEvent>()->keyCode));
    });
    backend->pumpAndStep();
    SDL_Event key{};
    key.type = SDL_KEYUP;
    key.key.keysym = SDL_Keysym{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 0};
    key.key.windowID = 0;
    SDL_PushEvent(&key);
    backend->pumpAndStep();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front(), "focusIn");
    EXPECT_EQ(log.back(), "keyUp 27");
    EXPECT_EQ(std::count(log.begin(), log.end(), "focusIn"), 1);
}

TEST_F(SdlBackendTest, ShowAllScalesThePictureAndMapsThePointerBack) {
    auto shape = make<Shape>();
    shape->get_graphics()->beginFill(0xFF0000);
    shape->get_graphics()->drawRect(0, 0, 32, 48);
    shape->get_graphics()->endFill();
    backend->stage()->addChild(shape);
    backend->stage()->set_scaleMode(StageScaleMode::SHOW_ALL);
    SDL_Window* window = backend->window();
    SDL_SetWindowSize(window, 128, 96);
    for (int i = 0; i < 3; ++i) backend->pumpAndStep();
    Ref<BitmapData> shown = backend->readWindowPixels();
    if (shown->get_width() != 128) GTEST_SKIP() << "the window was not resized here";
    EXPECT_EQ(backend->stage()->get_stageWidth(), 64);  // the stage keeps its size
    EXPECT_EQ(shown->getPixel32(60, 80), static_cast<int>(0xFFFF0000));
    EXPECT_EQ(shown->getPixel32(70, 80), static_cast<int>(0xFF0000FF));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = SDL_GetWindowID(window);
    move.motion.x = 40, move.motion.y = 60;
    SDL_PushEvent(&move);
    backend->pumpAndStep();
    EXPECT_DOUBLE_EQ(shape->get_mouseX(), 20);
    EXPECT_DOUBLE_EQ(shape->get_mouseY(), 30);
}

TEST_F(SdlBackendTest, NoScaleStageFollowsTheWindowSize) {
    Stage* stage = backend->stage();
    int resizes = 0;
    stage->addEventListener(Event::RESIZE, [&](Event*) { ++resizes; });
    stage->set_scaleMode(StageScaleMode::NO_SCALE);
    EXPECT_EQ(stage->get_stageWidth(), 64);
    EXPECT_EQ(resizes, 0);
    SDL_SetWindowSize(backend->window(), 100, 80);
    for (int i = 0; i < 3; ++i) backend->pumpAndStep();
    if (backend->readWindowPixels()->get_width() != 100) GTEST_SKIP() << "no resize here";
    EXPECT_EQ(stage->get_stageWidth(), 100);
    EXPECT_EQ(stage->get_stageHeight(), 80);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(stage->frame()->get_width(), 100);
}

namespace {

// The window's size as the X server has it, asked directly (SDL's own record can differ).
bool serverWindowSize(SDL_Window* window, int& width, int& height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return false;
    width = attributes.width, height = attributes.height;
    return true;
}

bool windowManagerRuns(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                       &format, &count, &remaining, &data);
    if (data) XFree(data);
    return count > 0;
}

}  // namespace

// Without a window manager nothing makes a window cover the screen: the window keeps its size,
// and the stage and the picture must keep it too instead of taking the desktop's size.
TEST_F(SdlBackendTest, TheStageHasTheWindowsRealSizeThroughFullScreenChanges) {
    const struct {
        const char* name;
        bool openFullScreen;
    } cases[] = {{"opened full screen", true}, {"switched to full screen", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend = std::make_unique<SdlBackend>();
        // A resizable window, as the game's. (The software renderer: a GL driver keeps blocks to
        // the end of the process that would read as leaks here.)
        const int windowed = WindowFlags::RESIZABLE;
        const int flags = c.openFullScreen ? windowed | WindowFlags::FULLSCREEN : windowed;
        ASSERT_TRUE(backend->open(WindowConfig{64, 48, 60, 0x0000FF, flags, "test"}));
        Stage* stage = backend->stage();
        if (!c.openFullScreen) stage->set_displayState(StageDisplayState::FULL_SCREEN);
        const bool managed = windowManagerRuns(backend->window());
        for (const char* state : {StageDisplayState::FULL_SCREEN, StageDisplayState::NORMAL}) {
            SCOPED_TRACE(state);
            if (std::string(state) == StageDisplayState::NORMAL) stage->set_displayState(state);
            // A window manager answers in its own time; a few frames let its answer arrive.
            for (int i = 0; i < 10; ++i) backend->pumpAndStep();
            int width = 0, height = 0;
            if (!serverWindowSize(backend->window(), width, height))
                GTEST_SKIP() << "not an X11 window";
            EXPECT_EQ(stage->get_stageWidth(), width);
            EXPECT_EQ(stage->get_stageHeight(), height);
            Ref<BitmapData> shown = backend->readWindowPixels();
            EXPECT_EQ(shown->get_width(), width);
            EXPECT_EQ(shown->get_height(), height);
            if (!managed) {
                // Full screen was not granted: back to the windowed size and the normal state.
                EXPECT_EQ(width, 64);
                EXPECT_EQ(height, 48);
                EXPECT_EQ(stage->get_displayState(), StageDisplayState::NORMAL);
            }
        }
    }
}

// A touchpad's tap sends a button's press and release between the same two frames: the release
// reaches the stage after the frame, so the game, which reads its buttons once a frame, sees the
// press. Keys alike.
TEST_F(SdlBackendTest, ATapIsPressedInOneFrameAndReleasedInTheNext) {
    std::string log;
    Stage* stage = backend->stage();
    for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK,
                             KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP, Event::ENTER_FRAME})
        stage->addEventListener(type, [&](Event* e) {
            const std::string type = e->get_type();
            log += (log.empty() ? "" : " ") + (type == Event::ENTER_FRAME ? "|" : type);
        });
    backend->pumpAndStep();  // the window's own first events
    log.clear();
    const Uint32 window = SDL_GetWindowID(backend->window());
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event button{};
        button.type = type;
        button.button.windowID = window;
        button.button.button = SDL_BUTTON_LEFT;
        button.button.x = 10, button.button.y = 10;
        SDL_PushEvent(&button);
    }
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event key{};
        key.type = type;
        key.key.windowID = window;
        key.key.keysym = SDL_Keysym{SDL_SCANCODE_F, SDLK_f, 0, 0};
        SDL_PushEvent(&key);
    }
    backend->pumpAndStep();
    backend->pumpAndStep();
    EXPECT_EQ(log, "mouseDown keyDown | mouseUp click keyUp |");
}

// A gamepad's d-pad is a hat, which the engine also reads once a step: a quick tap moves it and
// back between the same two frames, and the stage sees it moved in one frame and back in the next.
TEST_F(SdlBackendTest, ADpadTapIsSeenInOneFrameAndItsReturnInTheNext) {
    std::string log;
    Stage* stage = backend->stage();
    stage->addEventListener(JoystickEvent::HAT_MOVE, [&](Event* e) {
        const auto* hat = e->as<JoystickEvent>();
        log += (log.empty() ? "" : " ") + std::to_string(hat->device) + "." +
               std::to_string(hat->id) + ":" + std::to_string(static_cast<int>(hat->x)) + "," +
               std::to_string(static_cast<int>(hat->y));
    });
    stage->addEventListener(Event::ENTER_FRAME, [&](Event*) { log += " |"; });
    backend->pumpAndStep();  // the window's own first events
    log.clear();
    const struct {
        int device, hat;
        Uint8 value;
    } motions[] = {{0, 0, SDL_HAT_UP},
                   {0, 0, SDL_HAT_CENTERED},
                   {1, 0, SDL_HAT_LEFT},
                   {1, 0, SDL_HAT_CENTERED},
                   {0, 1, SDL_HAT_RIGHTDOWN}};
    for (const auto& m : motions) {
        SDL_Event motion{};
        motion.type = SDL_JOYHATMOTION;
        motion.jhat.which = m.device;
        motion.jhat.hat = static_cast<Uint8>(m.hat);
        motion.jhat.value = m.value;
        SDL_PushEvent(&motion);
    }
    backend->pumpAndStep();
    backend->pumpAndStep();
    EXPECT_EQ(log, "0.0:0,-1 1.0:-1,0 0.1:1,1 | 0.0:0,0 1.0:0,0 |");
}

// The window's connection to X is a socket. A server that goes away between xcb's poll and its
// write leaves the write to a socket with no peer: that write must fail with EPIPE, so that
// Xlib sees the broken connection and the program says the display was lost, instead of the
// signal ending the program without a word.
TEST_F(SdlBackendTest, AWriteToASocketWithNoPeerFailsInsteadOfEndingTheProcess) {
    EXPECT_EXIT(
        {
            int ends[2];
            if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) std::_Exit(2);
            ::close(ends[1]);
            const char byte = 0;
            const bool failed = ::write(ends[0], &byte, 1) < 0 && errno == EPIPE;
            std::_Exit(failed ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A key held down repeats its press: the repeats change nothing and are not held apart, so a
// slow frame's queue of them does not hold back the input behind them.
TEST_F(SdlBackendTest, AHeldKeysRepeatsArriveInTheFrameTheyCameIn) {
    std::string log;
    Stage* stage = backend->stage();
    for (const char* type : {KeyboardEvent::KEY_DOWN, MouseEvent::MOUSE_DOWN, Event::ENTER_FRAME})
        stage->addEventListener(type, [&](Event* e) {
            const std::string type = e->get_type();
            log += (log.empty() ? "" : " ") + (type == Event::ENTER_FRAME ? "|" : type);
        });
    backend->pumpAndStep();  // the window's own first events
    log.clear();
    const Uint32 window = SDL_GetWindowID(backend->window());
    for (const Uint8 repeat : {0, 1, 1}) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.windowID = window;
        key.key.repeat = repeat;
        key.key.keysym = SDL_Keysym{SDL_SCANCODE_F, SDLK_f, 0, 0};
        SDL_PushEvent(&key);
    }
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.windowID = window;
    button.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&button);
    backend->pumpAndStep();
    EXPECT_EQ(log, "keyDown keyDown keyDown mouseDown |");
}
