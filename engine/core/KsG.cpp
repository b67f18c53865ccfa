/*
 * Holds the engine's static hub and the calls that run the game through it. initClass makes the
 * parts that need no game (defaults, front ends, the hooks the math and string helpers read), init
 * then binds a game and builds the inputs, save, plugins, recorder and sound, and release tears
 * both down in reverse, destroying states and inputs first so that their reference cycles break.
 * overlap and collide build a quad tree over worldBounds for each call and refuse to nest. The
 * framerate setters keep the game's step, step seconds and catch-up limit in step with one
 * another. registerClass exposes the statics and calls by name.
 */
#include "engine/core/KsG.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/core/frontEnds/BitmapLogFrontEnd.h"
#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/frontEnds/ConsoleFrontEnd.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/core/frontEnds/InputFrontEnd.h"
#include "engine/core/KsBasic.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsGame.h"
#include "engine/core/KsObject.h"
#include "engine/core/system/KsQuadTree.h"
#include "engine/core/KsSprite.h"
#include "engine/core/KsState.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/debug/LogStyle.h"
#include "engine/debug/Window.h"
#include "engine/core/frontEnds/PluginFrontEnd.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/core/frontEnds/VCRFrontEnd.h"
#include "engine/core/frontEnds/WatchFrontEnd.h"
#include "engine/core/scaleModes/BaseScaleMode.h"
#include "engine/core/scaleModes/RatioScaleMode.h"
#include "engine/extras/postprocess/PostProcess.h"
#include "engine/graphics/util/KsCollision.h"
#include "engine/input/gamepad/KsGamepad.h"
#include "engine/input/gamepad/KsGamepadManager.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/KsSwipe.h"
#include "engine/input/touch/KsTouchManager.h"
#include "engine/math/util/KsDestroyUtil.h"
#include "engine/math/KsEngineHooks.h"
#include "engine/math/KsRandom.h"
#include "engine/math/KsRect.h"
#include "engine/services/util/KsSave.h"
#include "engine/system/KsAssets.h"
#include "engine/system/KsVersion.h"
#include "platform/backend/Application.h"
#include "platform/backend/UrlOpener.h"
#include "platform/display/list/Stage.h"
#include "platform/display/list/StageDisplayState.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/ScopedFlag.h"
#include "platform/runtime/ToInt.h"
#include "platform/system/Assets.h"
#include "platform/system/SharedObject.h"

namespace kestrel {

using platform::Ref;

// Every hub reference starts null. initClass and init fill them, and release empties them again.
Ref<KsCamera> KsG::camera;
Ref<KsVersion> KsG::VERSION;
Ref<KsGame> KsG::game;
Ref<BaseScaleMode> KsG::scaleMode;
Ref<KsRect> KsG::worldBounds;
Ref<KsSave> KsG::save;
Ref<KsRandom> KsG::random;
Ref<KsMouse> KsG::mouse;
Ref<KsTouchManager> KsG::touches;
std::vector<Ref<KsSwipe>> KsG::swipes;
Ref<KsKeyboard> KsG::keys;
Ref<KsGamepadManager> KsG::gamepads;
Ref<InputFrontEnd> KsG::inputs;
Ref<ConsoleFrontEnd> KsG::console;
Ref<LogFrontEnd> KsG::log;
Ref<BitmapLogFrontEnd> KsG::bitmapLog;
Ref<WatchFrontEnd> KsG::watch;
Ref<DebuggerFrontEnd> KsG::debugger;
Ref<VCRFrontEnd> KsG::vcr;
Ref<BitmapFrontEnd> KsG::bitmap;
Ref<CameraFrontEnd> KsG::cameras;
Ref<PluginFrontEnd> KsG::plugins;
Ref<SoundFrontEnd> KsG::sound;
Ref<SignalFrontEnd> KsG::signals;

namespace {

// Writes a fire-once warning to the engine log, when the log exists.
void warnOnce(const std::string& text) {
    // Before initClass or after release the log is null, and the warning is dropped without a
    // trace.
    if (KsG::log) KsG::log->advanced(platform::Dynamic(text), LogStyle::WARNING, true);
}

// Numbers in warnings use the text of platform::Dynamic rather than std::to_string, which the
// integer counts in the same messages use.
std::string numberText(double value) { return platform::Dynamic(value).toString(); }

// Both ends are inclusive. NaN fails both comparisons and is therefore refused.
bool withinWorldExtent(double value) {
    return value >= -KsG::MAX_WORLD_EXTENT && value <= KsG::MAX_WORLD_EXTENT;
}

// Width and height must be strictly positive, so the zero-sized rectangle that initClass makes
// does not count as usable.
bool usableBounds(const KsG::WorldSettings& world) {
    return withinWorldExtent(world.x) && withinWorldExtent(world.y) &&
           withinWorldExtent(world.width) && withinWorldExtent(world.height) && world.width > 0 &&
           world.height > 0;
}

// Divisions are left out and are checked on their own. NaN fields never compare equal, so NaN
// bounds never count as unchanged.
bool sameBounds(const KsG::WorldSettings& a, const KsG::WorldSettings& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string boundsText(const KsG::WorldSettings& world) {
    return "x " + numberText(world.x) + ", y " + numberText(world.y) + ", width " +
           numberText(world.width) + ", height " + numberText(world.height);
}

// What the math and string helpers read from the running game.
KsEngineHooks::MousePosition readMouse() {
    // With no mouse, as before init or after release, the default-constructed position is
    // returned.
    KsEngineHooks::MousePosition position;
    if (!KsG::mouse) return position;
    position.screenX = KsG::mouse->screenX;
    position.screenY = KsG::mouse->screenY;
    position.x = KsG::mouse->x;
    position.y = KsG::mouse->y;
    return position;
}

// Without a debugger the helpers fall back to the default precision.
int readDebugPrecision() {
    return KsG::debugger ? KsG::debugger->precision : KsEngineHooks::DEFAULT_DEBUG_PRECISION;
}

Ref<platform::BitmapData> readAssetBitmap(const std::string& identifier) {
    return platform::Assets::getBitmapData(identifier);
}

}  // namespace

// Called at load and again by shutdown. init must come after it, because init uses the scaleMode,
// inputs, save and front ends made here.
void KsG::initClass() {
    timeScale = 1.0;
    autoPause = true;
    fixedTimestep = true;
    worldDivisions = DEFAULT_WORLD_DIVISIONS;
    VERSION = platform::make<KsVersion>(4, 0, 0);
    elapsed = 0;
    maxElapsed = 0.1;
    scaleMode = platform::create<RatioScaleMode>(false);
    // Zero-sized until reset calls setDefaultWorldBounds with the game size that init stores.
    worldBounds = KsRect::get(0, 0, 0, 0);
    save = platform::create<KsSave>();
    random = platform::make<KsRandom>();
    swipes.clear();
    inputs = platform::create<InputFrontEnd>();
    console = platform::create<ConsoleFrontEnd>();
    log = platform::create<LogFrontEnd>();
    bitmapLog = platform::create<BitmapLogFrontEnd>();
    watch = platform::create<WatchFrontEnd>();
    debugger = platform::create<DebuggerFrontEnd>();
    bitmap = platform::create<BitmapFrontEnd>();
    cameras = platform::create<CameraFrontEnd>();
    signals = platform::create<SignalFrontEnd>();
    // The hooks are plain functions that read the hub at each call, so later changes to mouse or
    // debugger show through without setting them again.
    KsEngineHooks::mouse = &readMouse;
    KsEngineHooks::debugPrecision = &readDebugPrecision;
    KsEngineHooks::assetBitmap = &readAssetBitmap;
}

void KsG::release() {
    // destroy() is what breaks the reference cycles between objects and their parts. The
    // states go first: their destroy still reaches the log, the cameras, sound and inputs.
    if (game) {
        // Both slots are cleared before either destroy runs, so a destroy that looks up the game's
        // state finds none. A requested state that is the current one is destroyed only once.
        Ref<KsState> current = game->_state;
        Ref<KsState> requested = game->_requestedState;
        game->_state = nullptr;
        game->_requestedState = nullptr;
        if (current) current->destroy();
        if (requested && requested != current) requested->destroy();
    }
    if (inputs) inputs->destroy();
    if (sound) sound->destroy(true);
    if (plugins) {
        // Null entries in the plugin list are skipped. The list itself is dropped further down
        // with plugins.
        for (std::size_t i = 0; i < plugins->list.size(); ++i) {
            if (plugins->list[i]) plugins->list[i]->destroy();
        }
    }
    // The game is dropped only after its states, inputs, sound and plugins have been destroyed.
    game = nullptr;
    // What init made, in the reverse order of its making.
    sound = nullptr;
    vcr = nullptr;
    plugins = nullptr;
    gamepads = nullptr;
    touches = nullptr;
    mouse = nullptr;
    keys = nullptr;
    camera = nullptr;
    // What initClass made, likewise: the front ends, then the defaults.
    signals = nullptr;
    cameras = nullptr;
    bitmap = nullptr;
    debugger = nullptr;
    watch = nullptr;
    bitmapLog = nullptr;
    log = nullptr;
    console = nullptr;
    inputs = nullptr;
    swipes.clear();
    random = nullptr;
    save = nullptr;
    worldBounds = nullptr;
    scaleMode = nullptr;
    VERSION = nullptr;
}

// Leaves the hub as it is after load: front ends and defaults exist but there is no game, so init
// must run again before a game can run. release does not touch these values, so they are zeroed
// here.
void KsG::shutdown() {
    release();
    drawFramerate = 0;
    width = 0;
    height = 0;
    _overlapRunning = false;
    // The next overlay's windows take their places in the saved visibility list from 0 again.
    Window::WINDOW_AMOUNT = 0;
    initClass();
}

void KsG::init(KsGame* gameObject, int gameWidth, int gameHeight, double zoom) {
    // Callable by name (the console's `call KsG.init` hands it no game): without a game the
    // hub would be left without one, half set up, and the next state switch would fail.
    if (!gameObject) throw platform::Error("KsG.init: no game object was given; nothing changed");
    game = gameObject;
    // Negative sizes are taken by their magnitude: -320 gives 320.
    width = std::abs(gameWidth);
    height = std::abs(gameHeight);

    // Stored for the cameras created from now on.
    KsCamera::defaultZoom = zoom;
    BaseScaleMode::gWidth = width;
    BaseScaleMode::gHeight = height;

    platform::Stage* stage = get_stage();
    // Without a stage the game's own size is measured.
    scaleMode->onMeasure(stage ? stage->get_stageWidth() : width,
                         stage ? stage->get_stageHeight() : height);

    // The list order is the update order: keyboard, mouse, touches, gamepads.
    keys = inputs->add_kestrel_input_keyboard_KsKeyboard(platform::create<KsKeyboard>());
    // Goes through set_mouse: the first time it adds the mouse, and if a mouse already exists it
    // replaces it in the input list and destroys the old one.
    set_mouse(platform::create<KsMouse>(game->_inputContainer));
    touches = inputs->add_kestrel_input_touch_KsTouchManager(platform::create<KsTouchManager>());
    gamepads =
        inputs->add_kestrel_input_gamepad_KsGamepadManager(platform::create<KsGamepadManager>());

    save->bind("kestrel");

    // Made after the inputs. release clears them in the reverse order.
    plugins = platform::create<PluginFrontEnd>();
    vcr = platform::create<VCRFrontEnd>();
    sound = platform::create<SoundFrontEnd>();

    KsAssets::init();
}

// Restores the per-game defaults without remaking any part. The sound front end is destroyed but
// stays set.
void KsG::reset() {
    random->resetInitialSeed();
    bitmap->clearCache();
    inputs->reset();
    if (sound) sound->destroy(true);
    timeScale = 1.0;
    autoPause = true;
    elapsed = 0;
    fixedTimestep = true;
    maxElapsed = 0.1;
    setDefaultWorldBounds();
    worldDivisions = DEFAULT_WORLD_DIVISIONS;
}

// Pads the game area by 10 on every side: a 320 by 240 game gives x -10, y -10, width 340 and
// height 260.
void KsG::setDefaultWorldBounds() { worldBounds->set(-10, -10, width + 20, height + 20); }

// Without a game nothing happens. The switch is never immediate: the current state's transition
// receives nextState, or the game picks it up later from _requestedState.
void KsG::switchState(const Ref<KsState>& nextState) {
    if (!game) return;
    Ref<KsState> current = game->_state;
    if (current && current->isTransitionNeeded()) {
        current->transitionToState(nextState);
    } else {
        game->_requestedState = nextState;
    }
}

// Makes a fresh instance of the current state's class through its registered class info. A state
// whose class is not registered is left running.
void KsG::resetState() {
    Ref<KsState> current = get_state();
    if (!current) return;
    const platform::ClassInfo* type = platform::ClassInfo::of(*current);
    if (!type) return;
    switchState(type->createInstance().as<KsState>());
}

// Only marks the reset. The game acts on the flag itself.
void KsG::resetGame() {
    if (game) game->_resetGame = true;
}

// Only the scale mode measures again. width and height of the hub are left as they are.
void KsG::resizeGame(int gameWidth, int gameHeight) { scaleMode->onMeasure(gameWidth, gameHeight); }

bool KsG::overlap(const Ref<KsBasic>& objectOrGroup1, const Ref<KsBasic>& objectOrGroup2,
                  const NotifyCallback& notifyCallback, const ProcessCallback& processCallback) {
    // The quad tree's statics are shared by every node: a nested call would overwrite the
    // tree that the outer call is still walking.
    if (_overlapRunning) {
        warnOnce(
            "KsG.overlap: overlap and collide cannot be called from inside an overlap "
            "or collide callback; the call was ignored.");
        return false;
    }
    // A null first group means the whole current state.
    Ref<KsBasic> first = objectOrGroup1;
    if (!first && game) first = game->_state;
    Ref<KsBasic> second = objectOrGroup2;
    // The same group passed twice is tested against itself alone.
    if (second == first) second = nullptr;
    if (!first) return false;

    // Held for the rest of the call, so any overlap or collide reached from a callback fired by
    // execute hits the guard above.
    platform::ScopedFlag running(_overlapRunning);
    // The divisions are checked before they are copied into the static that every quad tree node
    // reads.
    keepUsableWorldDivisions();
    KsQuadTree::divisions = worldDivisions;
    // The tree spans worldBounds as they are at this call.
    Ref<KsQuadTree> tree = KsQuadTree::recycle(worldBounds->x, worldBounds->y, worldBounds->width,
                                               worldBounds->height, nullptr);
    tree->load(first, second, notifyCallback, processCallback);
    const bool result = tree->execute();
    tree->destroy();
    return result;
}

// Example: with worldDivisions 0 and the quad tree still at 6, a warning is written and 6 is kept.
// If the quad tree's value is also below 1, DEFAULT_WORLD_DIVISIONS is used.
void KsG::keepUsableWorldDivisions() {
    if (worldDivisions >= 1) return;
    const int previous =
        KsQuadTree::divisions >= 1 ? KsQuadTree::divisions : DEFAULT_WORLD_DIVISIONS;
    warnOnce("KsG.worldDivisions: " + std::to_string(worldDivisions) +
             " is not a usable number of world divisions (it must be at least 1); the previous "
             "value " +
             std::to_string(previous) + " is kept.");
    worldDivisions = previous;
}

// A snapshot without worldBounds leaves the bounds fields at their WorldSettings defaults.
KsG::WorldSettings KsG::get_worldSettings() {
    WorldSettings settings;
    if (worldBounds) {
        settings.x = worldBounds->x;
        settings.y = worldBounds->y;
        settings.width = worldBounds->width;
        settings.height = worldBounds->height;
    }
    settings.divisions = worldDivisions;
    return settings;
}

// previous must be the snapshot taken before the change. A division count below 1 that equals
// previous.divisions is left here, and overlap corrects it later.
void KsG::keepUsableWorldSettings(const WorldSettings& previous) {
    if (worldDivisions < 1 && worldDivisions != previous.divisions) {
        const int kept = previous.divisions >= 1 ? previous.divisions : DEFAULT_WORLD_DIVISIONS;
        warnOnce("KsG.worldDivisions: " + std::to_string(worldDivisions) +
                 " is not a usable number of world divisions (it must be at least 1); the "
                 "previous value " +
                 std::to_string(kept) + " is kept.");
        worldDivisions = kept;
    }
    if (!worldBounds) return;
    const WorldSettings given = get_worldSettings();
    // Unchanged bounds pass even when they are unusable, so the zero-sized rectangle from
    // initClass raises no warning here.
    if (sameBounds(given, previous) || usableBounds(given)) return;
    std::string kept;
    // Example: setting width to -5 over usable previous bounds puts those bounds back. Over
    // unusable previous bounds, the bounds of a reset are used.
    if (usableBounds(previous)) {
        worldBounds->set(previous.x, previous.y, previous.width, previous.height);
        kept = "the previous bounds (";
    } else {
        setDefaultWorldBounds();
        kept = "the bounds a reset gives (";
    }
    warnOnce("KsG.worldBounds: (" + boundsText(given) +
             ") are not usable world bounds (the width and height must be above 0 and all four "
             "numbers from " +
             numberText(-MAX_WORLD_EXTENT) + " to " + numberText(MAX_WORLD_EXTENT) +
             ", or collisions cannot be found); " + kept + boundsText(get_worldSettings()) +
             ") are kept.");
}

bool KsG::collide(const Ref<KsBasic>& objectOrGroup1, const Ref<KsBasic>& objectOrGroup2,
                  const NotifyCallback& notifyCallback) {
    // collide is overlap with KsObject::separate as the process callback, so pairs are pushed
    // apart as well as reported.
    return overlap(objectOrGroup1, objectOrGroup2, notifyCallback,
                   ProcessCallback(&KsObject::separate));
}

bool KsG::pixelPerfectOverlap(const Ref<KsSprite>& sprite1, const Ref<KsSprite>& sprite2,
                              int alphaTolerance, const Ref<KsCamera>& cameraToUse) {
    return KsCollision::pixelPerfectCheck(sprite1, sprite2, alphaTolerance, cameraToUse);
}

// Needs a game. The current tail is linked to the new pass before it is appended, so passes run in
// the order they were added.
Ref<PostProcess> KsG::addPostProcess(const Ref<PostProcess>& postProcess) {
    auto& chain = game->postProcesses;
    if (!chain.empty()) chain.back()->set_to(postProcess);
    game->postProcessLayer->addChild(postProcess);
    chain.push_back(postProcess);
    return postProcess;
}

// Only the first match is removed. The rest are relinked first, and then the removed pass is cut
// loose and taken off the layer. A pass that is not in the chain leaves everything unchanged.
void KsG::removePostProcess(const Ref<PostProcess>& postProcess) {
    auto& chain = game->postProcesses;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (chain[i] != postProcess) continue;
        chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(i));
        chainPostProcesses();
        postProcess->set_to(nullptr);
        KsDestroyUtil::removeChild(game->postProcessLayer, postProcess);
        return;
    }
}

void KsG::chainPostProcesses() {
    auto& chain = game->postProcesses;
    if (chain.empty()) return;
    // Example: for A, B, C this gives A to B, B to C, and C to null.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) chain[i]->set_to(chain[i + 1]);
    chain.back()->set_to(nullptr);
}

void KsG::openURL(std::string url, const std::string& target) {
    // The scheme test is case-sensitive: "HTTP://" also gets the prefix.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) url = "http://" + url;
    platform::UrlOpener::open(url, target);
}

int KsG::get_updateFramerate() {
    if (!game || game->_stepMS <= 0) return 0;
    // Integer division: a 16 ms step reads back as 62, not 60.
    return 1000 / game->_stepMS;
}

int KsG::set_updateFramerate(int framerate) {
    if (framerate < drawFramerate) {
        warnOnce(
            "KsG.framerate: The game's framerate shouldn't be smaller than the flash "
            "framerate, since it can stop your game from updating.");
    }
    // A rate of 0 divides by zero and one above 1000 gives a step of 0 ms, on which the
    // loop would never leave its catch-up loop: such rates are refused.
    const int stepMS = framerate == 0 ? 0 : platform::toInt(std::fabs(1000.0 / framerate));
    if (stepMS <= 0) {
        warnOnce("KsG.updateFramerate: " + std::to_string(framerate) +
                 " is not a usable update framerate (it must give a step of at least 1 ms); "
                 "the previous framerate is kept.");
        // Without a previous rate the game object's default rate serves.
        if (game && game->_stepMS <= 0) set_updateFramerate(60);
        return framerate;
    }
    if (!game) return framerate;
    game->_stepMS = stepMS;
    game->_stepSeconds = game->_stepMS / 1000.0;
    // The catch-up limit is never allowed below one step.
    if (game->_maxAccumulation < game->_stepMS) game->_maxAccumulation = game->_stepMS;
    return framerate;
}

int KsG::set_drawFramerate(int framerate) {
    // Only a warning. The rate is still applied below.
    if (game && game->_stepMS > 0 && framerate > 1000 / game->_stepMS) {
        warnOnce(
            "KsG.drawFramerate: The update framerate shouldn't be smaller than the draw "
            "framerate, since it can stop your game from updating.");
    }
    if (framerate == 0) {
        warnOnce(
            "KsG.drawFramerate: 0 is not a usable draw framerate; the previous framerate "
            "is kept.");
        return framerate;
    }
    drawFramerate = std::abs(framerate);
    if (!game) return framerate;
    if (platform::Stage* stage = game->get_stage()) stage->set_frameRate(drawFramerate);
    // Example: 60 gives 2000/60 - 1 = 32 ms. A rate above 2000 gives -1, which the next line
    // raises to one step.
    game->_maxAccumulation = 2000 / drawFramerate - 1;
    if (game->_maxAccumulation < game->_stepMS) game->_maxAccumulation = game->_stepMS;
    return framerate;
}

bool KsG::get_fullscreen() {
    platform::Stage* stage = get_stage();
    if (!stage) return false;
    const std::string& state = stage->get_displayState();
    // Both full-screen modes count as full screen.
    return state == platform::StageDisplayState::FULL_SCREEN ||
           state == platform::StageDisplayState::FULL_SCREEN_INTERACTIVE;
}

bool KsG::set_fullscreen(bool value) {
    if (platform::Stage* stage = get_stage()) {
        // Setting true always asks for the non-interactive full-screen mode. Without a stage
        // nothing changes, but the value is still returned.
        stage->set_displayState(value ? platform::StageDisplayState::FULL_SCREEN
                                      : platform::StageDisplayState::NORMAL);
    }
    return value;
}

platform::Stage* KsG::get_stage() { return platform::Application::stage(); }

Ref<KsState> KsG::get_state() { return game ? game->_state : nullptr; }

Ref<BaseScaleMode> KsG::set_scaleMode(const Ref<BaseScaleMode>& mode) {
    scaleMode = mode;
    // The game lays itself out again under the new mode at once.
    if (game) game->onResize(nullptr);
    return mode;
}

Ref<BaseScaleMode> KsG::get_scaleMode() { return scaleMode; }

Ref<KsMouse> KsG::get_mouse() { return mouse; }

Ref<KsMouse> KsG::set_mouse(const Ref<KsMouse>& newMouse) {
    if (!mouse) {
        mouse = inputs->add_kestrel_input_mouse_KsMouse(newMouse);
        return mouse;
    }
    Ref<KsMouse> replaced = inputs->replace_kestrel_input_mouse_KsMouse(mouse, newMouse);
    // If the list does not hand back a replacement, the current mouse stays and is returned.
    if (!replaced) return mouse;
    Ref<KsMouse> old = mouse;
    mouse = replaced;
    // The old mouse is destroyed only after the hub points at its replacement.
    old->destroy();
    return newMouse;
}

}  // namespace kestrel

namespace kestrel {

// Fields registered by name are written without the setters' checks, so bad worldDivisions or
// worldBounds set this way are caught only later, by overlap or keepUsableWorldSettings. The lists
// give trailing defaults: an alpha tolerance of 255 for pixelPerfectOverlap and a target of _blank
// for openURL.
void KsG::registerClass() {
    using platform::Dynamic;
    platform::ClassInfo::define<KsG>("kestrel.KsG")
        .noFactory()
        .staticField("autoPause", &KsG::autoPause)
        .staticField("fixedTimestep", &KsG::fixedTimestep)
        .staticField("timeScale", &KsG::timeScale)
        .staticField("worldDivisions", &KsG::worldDivisions)
        .staticField("camera", &KsG::camera)
        .staticField("VERSION", &KsG::VERSION)
        .staticField("game", &KsG::game)
        .staticProperty("drawFramerate", &KsG::get_drawFramerate, &KsG::set_drawFramerate)
        .staticField("elapsed", &KsG::elapsed)
        .staticField("maxElapsed", &KsG::maxElapsed)
        .staticField("width", &KsG::width)
        .staticField("height", &KsG::height)
        .staticProperty("scaleMode", &KsG::get_scaleMode, &KsG::set_scaleMode)
        .staticField("worldBounds", &KsG::worldBounds)
        .staticField("save", &KsG::save)
        .staticField("random", &KsG::random)
        .staticProperty("mouse", &KsG::get_mouse, &KsG::set_mouse)
        .staticField("touches", &KsG::touches)
        .staticField("swipes", &KsG::swipes)
        .staticField("keys", &KsG::keys)
        .staticField("gamepads", &KsG::gamepads)
        .staticField("inputs", &KsG::inputs)
        .staticField("console", &KsG::console)
        .staticField("log", &KsG::log)
        .staticField("bitmapLog", &KsG::bitmapLog)
        .staticField("watch", &KsG::watch)
        .staticField("debugger", &KsG::debugger)
        .staticField("vcr", &KsG::vcr)
        .staticField("bitmap", &KsG::bitmap)
        .staticField("cameras", &KsG::cameras)
        .staticField("plugins", &KsG::plugins)
        .staticField("sound", &KsG::sound)
        .staticField("signals", &KsG::signals)
        .staticProperty("updateFramerate", &KsG::get_updateFramerate, &KsG::set_updateFramerate)
        .staticProperty("fullscreen", &KsG::get_fullscreen, &KsG::set_fullscreen)
        .staticProperty("stage", &KsG::get_stage)
        .staticProperty("state", &KsG::get_state)
        .staticMethod("init", &KsG::init)
        .staticMethod("reset", &KsG::reset)
        .staticMethod("switchState", &KsG::switchState)
        .staticMethod("resetState", &KsG::resetState)
        .staticMethod("resetGame", &KsG::resetGame)
        .staticMethod("resizeGame", &KsG::resizeGame)
        .staticMethod("overlap", &KsG::overlap, {Dynamic(), Dynamic(), Dynamic(), Dynamic()})
        .staticMethod("collide", &KsG::collide, {Dynamic(), Dynamic(), Dynamic()})
        .staticMethod("pixelPerfectOverlap", &KsG::pixelPerfectOverlap, {Dynamic(255), Dynamic()})
        .staticMethod("addPostProcess", &KsG::addPostProcess)
        .staticMethod("removePostProcess", &KsG::removePostProcess)
        .staticMethod("chainPostProcesses", &KsG::chainPostProcesses)
        .staticMethod("openURL", &KsG::openURL, {Dynamic("_blank")});
}

}  // namespace kestrel
