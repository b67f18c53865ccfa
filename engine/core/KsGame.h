#pragma once

#include <vector>

#include "platform/display/list/Sprite.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Ref.h"

namespace platform {
class ClassInfo;
class Event;
}  // namespace platform

namespace kestrel {

class KsDebugger;
class KsFocusLostScreen;
class KsSoundTray;
class KsState;
class PostProcess;

// The game object: a sprite on the display list that owns the main loop with its fixed time
// step, the current and the requested state, state switches and game resets, the reaction to
// focus changes and window resizes, and the overlays it builds when it reaches the stage.
class KsGame : public platform::Sprite {
public:
    // `initialState` is a registered KsState class (null: KsState itself).
    explicit KsGame(int gameWidth = 640, int gameHeight = 480,
                    const platform::ClassInfo* initialState = nullptr, double zoom = 1.0,
                    int updateFramerate = 60, int drawFramerate = 60, bool skipSplash = false,
                    bool startFullscreen = false);
    ~KsGame() override;

    static void registerClass();

    // The most milliseconds a frame catches up on: the cap that a draw rate of 1 gives.
    static constexpr int MAX_ACCUMULATION_MS = 2000;

    int focusLostFramerate = 10;
    platform::Ref<KsSoundTray> soundTray;
    platform::Ref<KsDebugger> debugger;
    int ticks = 0;
    bool _gameJustStarted = false;
    const platform::ClassInfo* _initialState = nullptr;
    platform::Ref<KsState> _state;
    int _total = 0;
    int _accumulator = 0;
    int _elapsedMS = 0;
    int _stepMS = 0;
    double _stepSeconds = 0;
    int _maxAccumulation = 0;
    bool _lostFocus = false;
    bool _onFocusFiredOnce = false;
    platform::Ref<KsFocusLostScreen> _focusLostScreen;
    platform::Ref<platform::Sprite> _inputContainer;
    const platform::ClassInfo* _customSoundTray = nullptr;
    const platform::ClassInfo* _customFocusLostScreen = nullptr;
    bool _skipSplash = false;
    bool _startFullscreen = false;
    platform::Ref<KsState> _requestedState;
    bool _resetGame = false;
    platform::Ref<platform::Sprite> postProcessLayer;
    std::vector<platform::Ref<PostProcess>> postProcesses;
    // The game's clock in milliseconds; replaceable (tests drive it).
    platform::Callback<int()> getTimer;

    // "addedToStage": builds the overlays, resets the game, creates the first state and
    // starts the loop.
    virtual void create(platform::Event* event);
    virtual void onFocus(platform::Event* event);
    virtual void onFocusLost(platform::Event* event);
    virtual void onResize(platform::Event* event);
    virtual void resizeGame(int width, int height);
    // One frame of the main loop.
    virtual void onEnterFrame(platform::Event* event);
    virtual void resetGame();
    virtual void switchState();
    virtual void gameStart();
    // One fixed step: a pending reset, then update.
    virtual void step();
    virtual void update();
    virtual void updateInput();
    virtual void draw();

    // Ends every timer, tween, path and delayed call still running on the engine's managers and
    // on the platform's tween service: they belong to the state that is ending.
    void endStateWork();

    std::string toString() const override { return "[object KsGame]"; }

private:
    // The fixed steps the frame's time pays for, each one an update.
    void runDueSteps();
    // The stage of the display root (null before a window exists).
    platform::Stage* rootStage() const;
    // The asset registry's "change": the bitmap cache reloads what came from the assets.
    void assetsChanged(platform::Event* event);
    // The current state exists and is active: it is updated.
    bool stateRunnable() const;
    // The current state was destroyed (its members dropped) and is never used again.
    bool stateDestroyed() const;
};

}  // namespace kestrel
