#pragma once

#include "EngineBoot.h"
#include "HeadlessWorld.h"
#include "engine/core/KsGame.h"
#include "engine/core/KsState.h"
#include "platform/backend/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/list/Stage.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/ToInt.h"

namespace testsupport {

// A KsGame on the headless backend, with a clock the test drives.
//
// The game object is built as the program builds its own: constructed with the given state
// class, sizes and rates, then added to the display root, which runs its `create` (the first
// reset and state switch). Its `getTimer` reads `clockMs`, so frames can be run either through
// the backend (`frames`, one stage frame of time each) or directly with an exact number of
// milliseconds (`frameAfter`), which is what the loop's timing tests need. A run that steps the
// backend itself (a benchmark) lets the game read the backend's clock instead.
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
        bool skipSplash = false;
        bool startFullscreen = false;
        // The game reads the backend's clock, not `clockMs`.
        bool backendClock = false;
    };

    // `initialState` is a registered KsState class (null: KsState).
    explicit HeadlessGame(const platform::ClassInfo* initialState = nullptr);
    HeadlessGame(const platform::ClassInfo* initialState, const Options& options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    kestrel::KsGame& game() const { return *_game; }
    const platform::Ref<kestrel::KsGame>& gameRef() const { return _game; }
    platform::HeadlessBackend& backend() const { return _world.backend(); }
    platform::Stage& stage() const { return *platform::Application::stage(); }
    platform::Ref<kestrel::KsState> state() const { return _game->_state; }

    // Runs `count` frames through the backend (each one stage frame of time: the clock that the
    // game reads advances with it).
    void frames(int count = 1);
    // Advances the game's clock by `ms` and runs one frame of the game loop directly.
    void frameAfter(int ms);
    // Raises the window's focus change as the platform would.
    void focus(bool focused) { backend().focus(focused); }

    // The game's clock, in milliseconds.
    int clockMs = 0;

private:
    HeadlessWorld _world;
    platform::Ref<kestrel::KsGame> _game;
};

inline HeadlessGame::HeadlessGame(const platform::ClassInfo* initialState)
    : HeadlessGame(initialState, Options()) {}

inline HeadlessGame::HeadlessGame(const platform::ClassInfo* initialState, const Options& options)
    // The engine is booted before the world seeds the runtime's source and empties the hub.
    : _world((bootEngineForTests(), TEST_SEED)) {
    _world.openStage(options.stageWidth, options.stageHeight, options.drawFramerate, 0);
    _game = platform::make<kestrel::KsGame>(
        options.gameWidth, options.gameHeight, initialState, options.zoom, options.updateFramerate,
        options.drawFramerate, options.skipSplash, options.startFullscreen);
    if (!options.backendClock) _game->getTimer = [this] { return clockMs; };
    platform::Application::current()->addChild(_game);
}

inline HeadlessGame::~HeadlessGame() {
    if (_game && _game->get_parent()) platform::Application::current()->removeChild(_game);
    _game = nullptr;
}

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

}  // namespace testsupport
