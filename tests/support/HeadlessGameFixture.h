#pragma once

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "engine/EngineClasses.h"
#include "engine/core/DebuggerFrontEndClasses.h"
#include "engine/core/HubClasses.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/KsState.h"
#include "engine/core/ObjectClasses.h"
#include "engine/core/SoundFrontEnd.h"
#include "engine/core/SpriteCameraClasses.h"
#include "engine/debug/DebugClasses.h"
#include "engine/graphics/AnimationUtilClasses.h"
#include "engine/graphics/GraphicsFrameClasses.h"
#include "engine/input/InputClasses.h"
#include "engine/math/MathClasses.h"
#include "engine/services/ServiceClasses.h"
#include "engine/system/KsSound.h"
#include "engine/system/SystemScreenClasses.h"
#include "platform/backend/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/DisplayClasses.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Boot.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/RuntimeRandom.h"
#include "platform/runtime/ToInt.h"

namespace testsupport {

// A KsGame on the headless backend, with a clock the test drives.
//
// The game object is built as the program builds its own: constructed with the given state
// class, sizes and rates, then added to the display root, which runs its `create` (the first
// reset and state switch). Its `getTimer` reads `clockMs`, so frames can be run either through
// the backend (`frames`, one stage frame of time each) or directly with an exact number of
// milliseconds (`frameAfter`), which is what the loop's timing tests need.
class HeadlessGame {
public:
    struct Options {
        int stageWidth = 680;
        int stageHeight = 512;
        int gameWidth = 680;
        int gameHeight = 512;
        double zoom = 1.0;
        int updateFramerate = 61;
        int drawFramerate = 61;
        bool startFullscreen = false;
    };

    // `initialState` is a registered KsState class (null: KsState).
    explicit HeadlessGame(const platform::ClassInfo* initialState = nullptr);
    HeadlessGame(const platform::ClassInfo* initialState, const Options& options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    kestrel::KsGame& game() const { return *_game; }
    const platform::Ref<kestrel::KsGame>& gameRef() const { return _game; }
    platform::HeadlessBackend& backend() const;
    platform::Stage& stage() const;
    platform::Ref<kestrel::KsState> state() const;

    // Runs `count` frames through the backend (each one stage frame of time: the clock that the
    // game reads advances with it).
    void frames(int count = 1);
    // Advances the game's clock by `ms` and runs one frame of the game loop directly.
    void frameAfter(int ms);
    // Raises the window's focus change as the platform would.
    void focus(bool focused);

    // The game's clock, in milliseconds.
    int clockMs = 0;

private:
    platform::Ref<kestrel::KsGame> _game;
};

// Registers every engine class by name and sets the hub's defaults, once per process. (The
// The seed of the runtime's random source in every headless game of the tests.
inline constexpr std::uint64_t TEST_SEED = 20261214;

// program's own boot does the same in its engine step.)
inline void bootEngineForTests() {
    static bool booted = false;
    if (booted) return;
    booted = true;
    platform::Boot::add("engine classes for tests", [] {
        platform::registerDisplayClasses();
        kestrel::registerEngineClasses();
    });
    platform::Boot::run();
}

// A test fixture holding one headless game; tests call start() with their state class.
class HeadlessGameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bootEngineForTests(); }
    void TearDown() override { _game.reset(); }

    HeadlessGame& start(const platform::ClassInfo* initialState = nullptr,
                        const HeadlessGame::Options& options = HeadlessGame::Options()) {
        _game.reset();
        _game = std::make_unique<HeadlessGame>(initialState, options);
        return *_game;
    }
    HeadlessGame& headless() { return *_game; }

private:
    std::unique_ptr<HeadlessGame> _game;
};

inline HeadlessGame::HeadlessGame(const platform::ClassInfo* initialState)
    : HeadlessGame(initialState, Options()) {}

inline HeadlessGame::HeadlessGame(const platform::ClassInfo* initialState, const Options& options) {
    bootEngineForTests();
    // The game's start reseeds the engine's generator from the runtime's source: seeding that
    // source makes every game run the same way.
    platform::RuntimeRandom::seed(TEST_SEED);
    kestrel::KsG::shutdown();

    platform::Application::shutdown();
    platform::Application::useBackend(std::make_unique<platform::HeadlessBackend>());
    platform::WindowConfig config;
    config.width = options.stageWidth;
    config.height = options.stageHeight;
    config.frameRate = options.drawFramerate;
    config.background = 0;
    platform::Application::open(config);

    _game = platform::make<kestrel::KsGame>(options.gameWidth, options.gameHeight, initialState,
                                            options.zoom, options.updateFramerate,
                                            options.drawFramerate, false, options.startFullscreen);
    _game->getTimer = [this] { return clockMs; };
    platform::Application::current()->addChild(_game);
}

inline HeadlessGame::~HeadlessGame() {
    if (_game && _game->get_parent()) platform::Application::current()->removeChild(_game);
    _game = nullptr;
    kestrel::KsG::shutdown();
    platform::Application::shutdown();
}

inline platform::HeadlessBackend& HeadlessGame::backend() const {
    return *static_cast<platform::HeadlessBackend*>(platform::Application::backend());
}

inline platform::Stage& HeadlessGame::stage() const { return *platform::Application::stage(); }

inline platform::Ref<kestrel::KsState> HeadlessGame::state() const { return _game->_state; }

inline void HeadlessGame::frames(int count) {
    for (int i = 0; i < count; ++i) {
        // The game's clock follows the backend's, in whole milliseconds.
        const double before = backend().now();
        const double after = before + 1000.0 / stage().get_frameRate();
        clockMs += platform::toInt(after) - platform::toInt(before);
        backend().step();
    }
}

inline void HeadlessGame::frameAfter(int ms) {
    clockMs += ms;
    _game->onEnterFrame(nullptr);
}

inline void HeadlessGame::focus(bool focused) { backend().focus(focused); }

}  // namespace testsupport
