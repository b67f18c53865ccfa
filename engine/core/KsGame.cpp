#include "engine/core/KsGame.h"

#include <algorithm>

#include "engine/core/KsBasic.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsState.h"
#include "engine/core/KsSubState.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/core/frontEnds/InputFrontEnd.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/core/frontEnds/PluginFrontEnd.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/core/frontEnds/VCRFrontEnd.h"
#include "engine/core/scaleModes/BaseScaleMode.h"
#include "engine/debug/Console.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/LogStyle.h"
#include "engine/debug/Stats.h"
#include "engine/extras/postprocess/PostProcess.h"
#include "engine/graphics/tile/KsTilesheet.h"
#include "engine/input/KsSwipe.h"
#include "engine/services/KsTween.h"
#include "engine/services/KsTweenManager.h"
#include "engine/services/util/KsPath.h"
#include "engine/services/util/KsPathManager.h"
#include "engine/services/util/KsTimer.h"
#include "engine/services/util/KsTimerManager.h"
#include "engine/math/util/KsArrayUtil.h"
#include "engine/system/KsSplash.h"
#include "engine/system/ui/KsFocusLostScreen.h"
#include "engine/system/ui/KsSoundTray.h"
#include "platform/backend/Application.h"
#include "platform/backend/Clock.h"
#include "platform/display/list/Event.h"
#include "platform/display/list/FocusEvent.h"
#include "platform/display/list/Stage.h"
#include "platform/display/list/StageAlign.h"
#include "platform/display/list/StageScaleMode.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Error.h"
#include "platform/system/Assets.h"
#include "platform/tween/TweenService.h"

namespace kestrel {

using platform::Event;
using platform::EventListener;
using platform::Ref;

KsGame::KsGame(int gameWidth, int gameHeight, const platform::ClassInfo* initialState, double zoom,
               int updateFramerate, int drawFramerate, bool skipSplash, bool startFullscreen)
    : _customSoundTray(platform::ClassInfo::of<KsSoundTray>()),
      _customFocusLostScreen(platform::ClassInfo::of<KsFocusLostScreen>()),
      postProcessLayer(platform::make<platform::Sprite>()),
      getTimer(&platform::getTimer) {
    _startFullscreen = startFullscreen;
    // The mouse manager made by KsG::init needs the container.
    _inputContainer = platform::make<platform::Sprite>();
    KsG::init(this, gameWidth, gameHeight, zoom);
    KsG::set_updateFramerate(updateFramerate);
    KsG::set_drawFramerate(drawFramerate);
    _accumulator = _stepMS;
    _skipSplash = skipSplash;
    _initialState = initialState ? initialState : platform::ClassInfo::of<KsState>();
    addEventListener(Event::ADDED_TO_STAGE, EventListener::bindWeak(this, &KsGame::create));
}

KsGame::~KsGame() {
    // The asset registry outlives the game object: it must not call into a deleted one.
    platform::Assets::removeEventListener(Event::CHANGE,
                                          EventListener::bindWeak(this, &KsGame::assetsChanged));
}

platform::Stage* KsGame::rootStage() const { return KsG::get_stage(); }

void KsGame::create(Event*) {
    platform::Stage* stage = get_stage();
    if (!stage) return;
    removeEventListener(Event::ADDED_TO_STAGE, EventListener::bindWeak(this, &KsGame::create));
    _total = getTimer();

    KsG::set_fullscreen(_startFullscreen);

    stage->set_scaleMode(platform::StageScaleMode::NO_SCALE);
    stage->set_align(platform::StageAlign::TOP_LEFT);
    stage->set_frameRate(KsG::drawFramerate);

    addChild(_inputContainer);
    addChild(postProcessLayer);

    platform::Stage* root = rootStage() ? rootStage() : stage;
    debugger = platform::create<KsDebugger>(static_cast<double>(root->get_stageWidth()),
                                            static_cast<double>(root->get_stageHeight()));
    addChild(debugger);

    soundTray = _customSoundTray ? _customSoundTray->createInstance().as<KsSoundTray>() : nullptr;
    if (soundTray) addChild(soundTray);
    _focusLostScreen = _customFocusLostScreen
                           ? _customFocusLostScreen->createInstance().as<KsFocusLostScreen>()
                           : nullptr;
    if (_focusLostScreen) addChild(_focusLostScreen);

    stage->addEventListener(platform::FocusEvent::FOCUS_OUT,
                            EventListener::bindWeak(this, &KsGame::onFocusLost));
    stage->addEventListener(platform::FocusEvent::FOCUS_IN,
                            EventListener::bindWeak(this, &KsGame::onFocus));

    resetGame();
    switchState();

    if (1000 / _stepMS < KsG::drawFramerate) {
        KsG::log->advanced(
            platform::Dynamic("KsG.updateFramerate: The update framerate shouldn't be smaller "
                              "than the draw framerate, since it can slow down your game."),
            LogStyle::WARNING, true);
    }

    stage->addEventListener(Event::ENTER_FRAME,
                            EventListener::bindWeak(this, &KsGame::onEnterFrame));
    stage->addEventListener(Event::RESIZE, EventListener::bindWeak(this, &KsGame::onResize));

    resizeGame(root->get_stageWidth(), root->get_stageHeight());

    platform::Assets::addEventListener(Event::CHANGE,
                                       EventListener::bindWeak(this, &KsGame::assetsChanged));
}

void KsGame::assetsChanged(Event* event) {
    if (KsG::bitmap) KsG::bitmap->onAssetsReload(Ref<Event>(event));
}

void KsGame::onEnterFrame(Event*) {
    const int now = getTimer();
    ticks = now;
    _elapsedMS = now - _total;
    _total = now;

    if (soundTray && soundTray->active) soundTray->update(static_cast<double>(_elapsedMS));

    if (_lostFocus && KsG::autoPause) return;

    if (KsG::vcr && KsG::vcr->paused) {
        if (KsG::vcr->stepRequested) {
            KsG::vcr->stepRequested = false;
        } else if (_state == _requestedState) {
            // A pending state switch is never held back by the pause.
            return;
        }
    }

    if (KsG::fixedTimestep) {
        runDueSteps();
    } else {
        step();
    }

    KsBasic::visibleCount = 0;
    draw();

    if (debugger) {
        if (debugger->stats) debugger->stats->visibleObjects(KsBasic::visibleCount);
        debugger->update();
    }
}

void KsGame::runDueSteps() {
    // The cap turns a slow frame into a slower game instead of a burst of catch-up steps. The
    // step and the cap are fields that a line typed in the console can write: a step under
    // 1 ms runs once a frame, and no frame catches up on more than the largest cap the rate
    // setters give, so the frame always leaves this loop.
    if (_stepMS <= 0) {
        _accumulator = 0;
        step();
        return;
    }
    const long long banked = static_cast<long long>(_accumulator) + _elapsedMS;
    _accumulator = static_cast<int>(
        std::min<long long>(banked, std::min(_maxAccumulation, MAX_ACCUMULATION_MS)));
    while (_accumulator > _stepMS) {
        step();
        _accumulator -= _stepMS;
    }
}

void KsGame::step() {
    if (_resetGame) {
        resetGame();
        _resetGame = false;
    }
    KsBasic::activeCount = 0;
    update();
    if (debugger && debugger->stats) debugger->stats->activeObjects(KsBasic::activeCount);
}

void KsGame::update() {
    if (!_state) return;
    // A destroyed state (`call state.destroy` typed in the console) never comes back, so a
    // switch asked for after it goes on; one only killed or inactive may, and the game waits.
    if (_state != _requestedState && (stateRunnable() || stateDestroyed())) switchState();
    if (!stateRunnable()) return;

    // The statistics window measures the step from here.
    ticks = getTimer();

    KsG::signals->preUpdate->dispatch();

    if (KsG::fixedTimestep) {
        KsG::elapsed = KsG::timeScale * _stepSeconds;
    } else {
        KsG::elapsed =
            std::min(_elapsedMS / 1000.0 * KsG::timeScale, KsG::maxElapsed * KsG::timeScale);
    }

    updateInput();
    if (!postProcesses.empty()) postProcesses.front()->update(KsG::elapsed);
    if (KsG::sound) KsG::sound->update(KsG::elapsed);
    if (KsG::plugins) KsG::plugins->update(KsG::elapsed);

    // Held across the update: the state may request a switch or a reset meanwhile.
    Ref<KsState> state = _state;
    state->tryUpdate(KsG::elapsed);

    // Every existing, active camera of the list.
    KsG::cameras->update(KsG::elapsed);

    KsG::signals->postUpdate->dispatch();
    if (debugger && debugger->stats) debugger->stats->kestrelUpdate(getTimer() - ticks);

    KsArrayUtil::clearArray(KsG::swipes);
}

bool KsGame::stateRunnable() const { return _state && _state->active && _state->exists; }

bool KsGame::stateDestroyed() const { return _state && !_state->hasMembers(); }

void KsGame::updateInput() { KsG::inputs->update(); }

void KsGame::draw() {
    if (!_state || !_state->visible || !_state->exists) return;

    // The statistics window measures the step from here.
    ticks = getTimer();

    KsG::signals->preDraw->dispatch();
    KsTilesheet::_DRAWCALLS = 0;
    if (!postProcesses.empty()) postProcesses.front()->capture();

    KsG::cameras->lock();
    if (KsG::plugins) KsG::plugins->draw();
    Ref<KsState> state = _state;
    state->draw();
    KsG::cameras->render();

    if (debugger && debugger->stats) debugger->stats->drawCalls(KsTilesheet::_DRAWCALLS);

    KsG::cameras->unlock();
    KsG::signals->postDraw->dispatch();

    if (debugger && debugger->stats) debugger->stats->kestrelDraw(getTimer() - ticks);
}

void KsGame::switchState() {
    // Nothing to switch to (a class that made no state): the current state stays.
    if (!_requestedState) return;
    KsG::bitmap->clearCache();
    KsG::cameras->reset();
    KsG::inputs->onStateSwitch();
    if (KsG::sound) KsG::sound->destroy();
    KsG::signals->stateSwitched->dispatch();
    // The engine's tween, timer and path managers have just cleared themselves on the signal.
    // The platform's tween service runs beside them on its own frame listener: what the ending
    // state started there ends before its destroy too, so the destroy finds nothing of it
    // running.
    platform::TweenService::reset();

    if (_state) _state->destroy();
    // What the destroy itself started (a completion it fired, an effect it left behind) would
    // otherwise run on into the next state.
    endStateWork();

    _state = _requestedState;
    _state->create();

    if (_gameJustStarted) gameStart();

    if (debugger && debugger->console) {
        debugger->console->registerObject("state", platform::Dynamic(_state));
    }
}

void KsGame::endStateWork() {
    if (KsTimer::manager) KsTimer::manager->clear();
    if (KsTween::manager) KsTween::manager->clear();
    if (KsPath::manager) KsPath::manager->clear();
    platform::TweenService::reset();
}

void KsGame::gameStart() {
    KsG::signals->gameStarted->dispatch();
    _gameJustStarted = false;
}

void KsGame::resetGame() {
    KsG::signals->preGameReset->dispatch();
    _skipSplash = true;
    Ref<platform::Object> instance = _initialState ? _initialState->createInstance() : nullptr;
    _requestedState = instance.as<KsState>();
    if (!KsSplash::nextState) _gameJustStarted = true;
    if (instance.as<KsSubState>()) {
        throw platform::Error("You can't set KsSubState class instance as the state for you game");
    }
    KsG::reset();
    KsG::signals->postGameReset->dispatch();
}

void KsGame::onFocus(Event*) {
    // The backends raise one focus-in when the window opens: that one changes nothing. A
    // focus-in after a focus-out always resumes, so the game can never stay paused.
    if (!_onFocusFiredOnce) {
        _onFocusFiredOnce = true;
        if (!_lostFocus) return;
    }
    _lostFocus = false;
    KsG::signals->focusGained->dispatch();
    if (_state) _state->onFocus();

    if (!KsG::autoPause) return;
    if (_focusLostScreen) _focusLostScreen->set_visible(false);
    if (debugger && debugger->stats) debugger->stats->onFocus();
    if (platform::Stage* stage = get_stage()) stage->set_frameRate(KsG::drawFramerate);
    if (KsG::sound) KsG::sound->onFocus();
    KsG::inputs->onFocus();
}

void KsGame::onFocusLost(Event*) {
    _lostFocus = true;
    KsG::signals->focusLost->dispatch();
    if (_state) _state->onFocusLost();

    if (!KsG::autoPause) return;
    if (_focusLostScreen) _focusLostScreen->set_visible(true);
    if (debugger && debugger->stats) debugger->stats->onFocusLost();
    if (platform::Stage* stage = get_stage()) stage->set_frameRate(focusLostFramerate);
    if (KsG::sound) KsG::sound->onFocusLost();
    KsG::inputs->onFocusLost();
}

void KsGame::onResize(Event*) {
    platform::Stage* root = rootStage();
    if (!root) return;
    const int width = root->get_stageWidth();
    const int height = root->get_stageHeight();
    KsG::bitmap->onContext();
    resizeGame(width, height);
}

void KsGame::resizeGame(int width, int height) {
    KsG::scaleMode->onMeasure(width, height);
    if (_state) _state->onResize(width, height);
    KsG::signals->gameResized->dispatch(width, height);
    KsG::cameras->resize();
    if (debugger) debugger->onResize(static_cast<double>(width), static_cast<double>(height));
    if (_focusLostScreen) _focusLostScreen->draw();
    if (soundTray) soundTray->screenCenter();
    for (std::size_t i = 0; i < postProcesses.size(); ++i) postProcesses[i]->rebuild();
}

}  // namespace kestrel

namespace kestrel {

void KsGame::registerClass() {
    using G = KsGame;
    platform::ClassInfo::define<G>("kestrel.KsGame")
        .field("focusLostFramerate", &G::focusLostFramerate)
        .field("soundTray", &G::soundTray)
        .field("debugger", &G::debugger)
        .field("ticks", &G::ticks)
        .field("_gameJustStarted", &G::_gameJustStarted)
        .field("_initialState", &G::_initialState)
        .field("_state", &G::_state)
        .field("_total", &G::_total)
        .field("_accumulator", &G::_accumulator)
        .field("_elapsedMS", &G::_elapsedMS)
        .field("_stepMS", &G::_stepMS)
        .field("_stepSeconds", &G::_stepSeconds)
        .field("_maxAccumulation", &G::_maxAccumulation)
        .field("_lostFocus", &G::_lostFocus)
        .field("_onFocusFiredOnce", &G::_onFocusFiredOnce)
        .field("_focusLostScreen", &G::_focusLostScreen)
        .field("_inputContainer", &G::_inputContainer)
        .field("_customSoundTray", &G::_customSoundTray)
        .field("_customFocusLostScreen", &G::_customFocusLostScreen)
        .field("_skipSplash", &G::_skipSplash)
        .field("_startFullscreen", &G::_startFullscreen)
        .field("_requestedState", &G::_requestedState)
        .field("_resetGame", &G::_resetGame)
        .field("postProcessLayer", &G::postProcessLayer)
        .field("postProcesses", &G::postProcesses)
        .field("getTimer", &G::getTimer)
        .method("create", &G::create)
        .method("onFocus", &G::onFocus)
        .method("onFocusLost", &G::onFocusLost)
        .method("onResize", &G::onResize)
        .method("resizeGame", &G::resizeGame)
        .method("onEnterFrame", &G::onEnterFrame)
        .method("resetGame", &G::resetGame)
        .method("switchState", &G::switchState)
        .method("gameStart", &G::gameStart)
        .method("step", &G::step)
        .method("update", &G::update)
        .method("updateInput", &G::updateInput)
        .method("draw", &G::draw)
        .noFactory();
}

}  // namespace kestrel
