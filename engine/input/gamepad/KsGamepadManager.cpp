/*
 * Turns the stage's joystick events into KsGamepad state and answers queries across all pads.
 * _gamepads is indexed by device number and holds null for missing devices. _activeGamepads is a
 * slot list: removal leaves holes there, and the next new pad reuses them, so other slots keep
 * their index. Every event handler goes through createByID, so the first event from an unseen
 * device makes its pad. update advances the buttons of every pad each frame; destroy drops the
 * pads and stops listening until restore starts it again.
 */
#include "engine/input/gamepad/KsGamepadManager.h"

#include "engine/input/StageListener.h"
#include "engine/input/gamepad/KsGamepad.h"
#include "engine/input/gamepad/KsGamepadButton.h"
#include "engine/math/KsPoint.h"
#include "platform/backend/Application.h"
#include "platform/display/list/JoystickEvent.h"
#include "platform/display/list/Stage.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/EnumInfo.h"

namespace kestrel {

using platform::EventListener;
using platform::JoystickEvent;
using platform::Ref;

namespace {

JoystickEvent* joystickEvent(platform::Event* event) { return dynamic_cast<JoystickEvent*>(event); }

// A hat or ball value: dropped when it lies inside the dead zone (its edge is kept).
double outsideDeadZone(double value, double deadZone) {
    // Unlike the pad's own axis check, this one keeps the edge: with a dead zone of 0.15, a value
    // of 0.15 stays 0.15 and 0.1 becomes 0.
    return std::abs(value) < deadZone ? 0 : value;
}

}  // namespace

KsGamepadManager::KsGamepadManager() {
    // The stage may be null; setStageListener then does nothing, and the manager only answers from
    // pads made by direct calls.
    _stage = platform::Application::stage();
    listen(true);
}

KsGamepadManager::~KsGamepadManager() = default;

void KsGamepadManager::listen(bool on) {
    using M = KsGamepadManager;
    auto apply = [&](const char* type, void (M::*handler)(platform::Event*)) {
        // destroy and restore call this with the same seven type and handler pairs, passed on and
        // off alike.
        setStageListener(_stage, type, EventListener::bindWeak(this, handler), on);
    };
    apply(JoystickEvent::AXIS_MOVE, &M::handleAxisMove);
    apply(JoystickEvent::BALL_MOVE, &M::handleBallMove);
    apply(JoystickEvent::BUTTON_DOWN, &M::handleButtonDown);
    apply(JoystickEvent::BUTTON_UP, &M::handleButtonUp);
    apply(JoystickEvent::HAT_MOVE, &M::handleHatMove);
    apply(JoystickEvent::DEVICE_REMOVED, &M::handleDeviceRemoved);
    apply(JoystickEvent::DEVICE_ADDED, &M::handleDeviceAdded);
}

Ref<KsGamepad> KsGamepadManager::getByID(int index) const {
    // Indexes the slot list, not device numbers: a slot emptied by removeByID gives null.
    if (index < 0 || index >= static_cast<int>(_activeGamepads.size())) return nullptr;
    return _activeGamepads[index];
}

void KsGamepadManager::removeByID(int deviceID) {
    if (deviceID < 0 || deviceID >= static_cast<int>(_gamepads.size())) return;
    Ref<KsGamepad> gamepad = _gamepads[deviceID];
    if (!gamepad) return;
    // The pad is destroyed before its references are cleared, so anyone still holding it sees a
    // disconnected pad with no buttons.
    gamepad->destroy();
    _gamepads[deviceID] = nullptr;
    auto slot = std::find(_activeGamepads.begin(), _activeGamepads.end(), gamepad);
    // The slot becomes a hole instead of being erased, which keeps the index of every later slot.
    if (slot != _activeGamepads.end()) *slot = nullptr;
    if (lastActive == gamepad) lastActive = nullptr;
    if (firstActive == gamepad) firstActive = nullptr;
}

Ref<KsGamepad> KsGamepadManager::createByID(int deviceID) {
    // The device number indexes a list: a negative or huge one from the platform is refused
    // rather than read out of range or grown into a giant list.
    if (deviceID < 0 || deviceID >= MAX_DEVICES) return nullptr;
    // An existing pad is returned unchanged, so repeated events from one device share it.
    if (deviceID < static_cast<int>(_gamepads.size()) && _gamepads[deviceID])
        return _gamepads[deviceID];
    auto gamepad = platform::make<KsGamepad>(deviceID, globalDeadZone);
    if (deviceID >= static_cast<int>(_gamepads.size())) _gamepads.resize(deviceID + 1);
    _gamepads[deviceID] = gamepad;
    // With slots [A, null, C], a new pad D takes slot 1; when there is no hole, it is appended.
    auto hole = std::find(_activeGamepads.begin(), _activeGamepads.end(), nullptr);
    if (hole != _activeGamepads.end()) {
        *hole = gamepad;
    } else {
        _activeGamepads.push_back(gamepad);
    }
    // lastActive always moves to the newest pad; firstActive is set only while it is empty.
    lastActive = gamepad;
    if (!firstActive) firstActive = gamepad;
    return gamepad;
}

bool KsGamepadManager::anyGamepad(const std::function<bool(KsGamepad&)>& visit) const {
    // Skips null entries and stops at the first pad the visitor accepts.
    return std::any_of(_gamepads.begin(), _gamepads.end(),
                       [&](const Ref<KsGamepad>& gamepad) { return gamepad && visit(*gamepad); });
}

// Appends to the given list, which is taken by value, in device-number order. Active here means
// anyInput, so a connected pad at rest is left out.
std::vector<int> KsGamepadManager::getActiveGamepadIDs(std::vector<int> ids) const {
    for (const auto& gamepad : _gamepads) {
        if (gamepad && gamepad->anyInput()) ids.push_back(gamepad->id);
    }
    return ids;
}

std::vector<Ref<KsGamepad>> KsGamepadManager::getActiveGamepads(
    std::vector<Ref<KsGamepad>> gamepads) const {
    for (const auto& gamepad : _gamepads) {
        if (gamepad && gamepad->anyInput()) gamepads.push_back(gamepad);
    }
    return gamepads;
}

Ref<KsGamepad> KsGamepadManager::getFirstActiveGamepad() const {
    for (const auto& gamepad : _gamepads) {
        if (gamepad && gamepad->anyInput()) return gamepad;
    }
    return nullptr;
}

// Returns -1 when no pad has input.
int KsGamepadManager::getFirstActiveGamepadID() const {
    Ref<KsGamepad> gamepad = getFirstActiveGamepad();
    return gamepad ? gamepad->id : -1;
}

bool KsGamepadManager::anyButton(int state) const {
    return anyGamepad([state](KsGamepad& g) { return g.anyButton(state); });
}

bool KsGamepadManager::anyInput() const {
    return anyGamepad([](KsGamepad& g) { return g.anyInput(); });
}

bool KsGamepadManager::anyPressed(int buttonID) const {
    return anyGamepad([buttonID](KsGamepad& g) { return g.pressed(buttonID); });
}

bool KsGamepadManager::anyJustPressed(int buttonID) const {
    return anyGamepad([buttonID](KsGamepad& g) { return g.justPressed(buttonID); });
}

bool KsGamepadManager::anyJustReleased(int buttonID) const {
    return anyGamepad([buttonID](KsGamepad& g) { return g.justReleased(buttonID); });
}

void KsGamepadManager::destroy() {
    for (const auto& gamepad : _gamepads) {
        if (gamepad) gamepad->destroy();
    }
    // Pads are destroyed before the lists are cleared, so references held elsewhere see them
    // disconnected.
    firstActive = nullptr;
    lastActive = nullptr;
    _gamepads.clear();
    _activeGamepads.clear();
    // Events after the end would otherwise make gamepads again.
    listen(false);
    _destroyed = true;
}

void KsGamepadManager::restore() {
    // Only a destroyed manager listens again, so a second call cannot add the listeners twice.
    if (!_destroyed) return;
    _destroyed = false;
    listen(true);
}

void KsGamepadManager::reset() {
    for (const auto& gamepad : _gamepads) {
        if (gamepad) gamepad->reset();
    }
}

void KsGamepadManager::handleButton(platform::Event* event, bool down) {
    JoystickEvent* joystick = joystickEvent(event);
    if (!joystick) return;
    // A button event from an unseen device makes its pad, and an unused number makes its button.
    // Numbers outside the pad's range get a loose button that is not kept.
    Ref<KsGamepad> gamepad = createByID(joystick->device);
    if (!gamepad) return;
    Ref<KsGamepadButton> button = gamepad->getButton(joystick->id);
    if (!button) return;
    if (down) {
        button->press();
    } else {
        button->release_();
    }
}

void KsGamepadManager::handleButtonDown(platform::Event* event) { handleButton(event, true); }

void KsGamepadManager::handleButtonUp(platform::Event* event) { handleButton(event, false); }

void KsGamepadManager::handleAxisMove(platform::Event* event) {
    JoystickEvent* joystick = joystickEvent(event);
    if (!joystick) return;
    // The whole axis list is replaced, so its length follows the event rather than the six slots
    // the constructor made.
    if (Ref<KsGamepad> gamepad = createByID(joystick->device)) gamepad->axis = joystick->axis;
}

void KsGamepadManager::handleBallMove(platform::Event* event) {
    JoystickEvent* joystick = joystickEvent(event);
    if (!joystick) return;
    Ref<KsGamepad> gamepad = createByID(joystick->device);
    // A pad whose ball was put back by destroy is skipped. Otherwise, both components pass the
    // edge-keeping dead zone.
    if (!gamepad || !gamepad->ball) return;
    gamepad->ball->set(outsideDeadZone(joystick->x, gamepad->deadZone),
                       outsideDeadZone(joystick->y, gamepad->deadZone));
}

void KsGamepadManager::handleHatMove(platform::Event* event) {
    JoystickEvent* joystick = joystickEvent(event);
    if (!joystick) return;
    Ref<KsGamepad> gamepad = createByID(joystick->device);
    if (!gamepad || !gamepad->hat) return;
    // Hat components use the same check, so a hat at 0.1 on an axis with a dead zone of 0.15 reads
    // 0, and the dpad getters report it as centred.
    gamepad->hat->set(outsideDeadZone(joystick->x, gamepad->deadZone),
                      outsideDeadZone(joystick->y, gamepad->deadZone));
}

void KsGamepadManager::handleDeviceAdded(platform::Event* event) {
    if (JoystickEvent* joystick = joystickEvent(event)) createByID(joystick->device);
}

void KsGamepadManager::handleDeviceRemoved(platform::Event* event) {
    if (JoystickEvent* joystick = joystickEvent(event)) removeByID(joystick->device);
}

void KsGamepadManager::update() {
    // Advances the button states of every pad; call it once per frame.
    for (const auto& gamepad : _gamepads) {
        if (gamepad) gamepad->update();
    }
}

void KsGamepadManager::onFocus() {}

// Losing focus resets the buttons, axes, hat and ball of every pad; regaining focus does nothing.
void KsGamepadManager::onFocusLost() { reset(); }

int KsGamepadManager::get_numActiveGamepads() const {
    // Counts connected pads whether or not they have input, unlike getActiveGamepads.
    return static_cast<int>(std::count_if(_gamepads.begin(), _gamepads.end(),
                                          [](const Ref<KsGamepad>& g) { return g != nullptr; }));
}

double KsGamepadManager::set_globalDeadZone(double value) {
    globalDeadZone = value;
    // Overwrites each existing pad's own dead zone; new pads get the value through createByID.
    for (const auto& gamepad : _gamepads) {
        if (gamepad) gamepad->deadZone = value;
    }
    return value;
}

void KsGamepadManager::registerClass() {
    using M = KsGamepadManager;
    // globalDeadZone is exposed with a getter, a setter and its backing field. The list getters
    // default their out argument to a null value.
    platform::ClassInfo::define<M>("kestrel.input.gamepad.KsGamepadManager")
        .field("firstActive", &M::firstActive)
        .field("lastActive", &M::lastActive)
        .property("numActiveGamepads", &M::get_numActiveGamepads)
        .property("globalDeadZone", &M::get_globalDeadZone, &M::set_globalDeadZone,
                  &M::globalDeadZone)
        .field("_gamepads", &M::_gamepads)
        .field("_activeGamepads", &M::_activeGamepads)
        .method("getByID", &M::getByID)
        .method("removeByID", &M::removeByID)
        .method("createByID", &M::createByID)
        .method("getActiveGamepadIDs", &M::getActiveGamepadIDs, {platform::Dynamic()})
        .method("getActiveGamepads", &M::getActiveGamepads, {platform::Dynamic()})
        .method("getFirstActiveGamepadID", &M::getFirstActiveGamepadID)
        .method("getFirstActiveGamepad", &M::getFirstActiveGamepad)
        .method("anyButton", &M::anyButton, {platform::Dynamic(KsInputState::PRESSED)})
        .method("anyInput", &M::anyInput)
        .method("anyPressed", &M::anyPressed)
        .method("anyJustPressed", &M::anyJustPressed)
        .method("anyJustReleased", &M::anyJustReleased)
        .method("destroy", &M::destroy)
        .method("reset", &M::reset)
        .method("handleButtonDown", &M::handleButtonDown)
        .method("handleButtonUp", &M::handleButtonUp)
        .method("handleAxisMove", &M::handleAxisMove)
        .method("handleBallMove", &M::handleBallMove)
        .method("handleHatMove", &M::handleHatMove)
        .method("handleDeviceAdded", &M::handleDeviceAdded)
        .method("handleDeviceRemoved", &M::handleDeviceRemoved)
        .method("update", &M::update)
        .method("onFocus", &M::onFocus)
        .method("onFocusLost", &M::onFocusLost)
        .method("set_globalDeadZone", &M::set_globalDeadZone);
}

}  // namespace kestrel
