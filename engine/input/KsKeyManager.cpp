/*
 * Keeps one KsInput per key code, in an array and in a map. The inputs are fed by the stage's
 * keyDown and keyUp events and advanced by update once per game step. Each event goes through
 * onKeyEvent: the key code is resolved, propagation may be stopped, and the key is pressed or
 * released only while enabled is set. The three key lists and every query read these same KsInput
 * objects. destroy drops both containers, so queries then find no keys, and restore rebuilds them
 * through addKeys.
 */
#include "engine/input/KsKeyManager.h"

#include <algorithm>
#include <string>

#include "engine/input/KsInput.h"
#include "platform/backend/Application.h"
#include "platform/display/list/KeyboardEvent.h"
#include "platform/display/list/Stage.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Error.h"

namespace kestrel {

using platform::Ref;
using S = KsInputState;

namespace {
// The default factory: a plain KsBaseKeyList for the state, pointing back at this manager.
Ref<KsBaseKeyList> makeBaseList(int status, KsKeyManager* manager) {
    return platform::make<KsBaseKeyList>(status, manager);
}
}  // namespace

// Both containers start empty; the constructor does not call addKeys.
KsKeyManager::KsKeyManager(ListFactory makeList)
    : _keyListArray(std::make_unique<std::vector<Ref<KsInput>>>()),
      _keyListMap(std::make_unique<std::unordered_map<int, Ref<KsInput>>>()) {
    if (platform::Stage* stage = platform::Application::stage()) {
        // Bound weakly: the stage outlives nothing here, and a keyboard is never destroyed
        // while the program runs.
        stage->addEventListener("keyDown",
                                platform::EventListener::bindWeak(this, &KsKeyManager::onKeyDown));
        stage->addEventListener("keyUp",
                                platform::EventListener::bindWeak(this, &KsKeyManager::onKeyUp));
    }
    // Each list keeps a raw pointer back to this manager.
    if (!makeList) makeList = makeBaseList;
    pressed = makeList(S::PRESSED, this);
    justPressed = makeList(S::JUST_PRESSED, this);
    justReleased = makeList(S::JUST_RELEASED, this);
}

// The key goes into the array, whose insertion order drives the first* and ANY scans, and into the
// map for lookup by code. Adding the same code twice leaves two entries in the array, while the
// map points at the newer key.
void KsKeyManager::addKey(int keyCode) {
    auto key = platform::make<KsInput>(keyCode);
    _keyListArray->push_back(key);
    (*_keyListMap)[keyCode] = key;
}

bool KsKeyManager::anyPressed(const std::vector<int>* keys) const {
    return checkKeyArrayState(keys, S::PRESSED);
}

bool KsKeyManager::anyJustPressed(const std::vector<int>* keys) const {
    return checkKeyArrayState(keys, S::JUST_PRESSED);
}

bool KsKeyManager::anyJustReleased(const std::vector<int>* keys) const {
    return checkKeyArrayState(keys, S::JUST_RELEASED);
}

// Returns the ID of the first key, in insertion order, whose current state matches. Returns NONE
// (-1) when no key matches or the array has been destroyed.
int KsKeyManager::firstWithState(bool (*matches)(int current)) const {
    if (!_keyListArray) return NONE;
    for (const auto& key : *_keyListArray) {
        if (key && matches(key->current)) return key->ID;
    }
    return NONE;
}

int KsKeyManager::firstPressed() const {
    return firstWithState([](int c) { return c == S::PRESSED || c == S::JUST_PRESSED; });
}

int KsKeyManager::firstJustPressed() const {
    return firstWithState([](int c) { return c == S::JUST_PRESSED; });
}

int KsKeyManager::firstJustReleased() const {
    return firstWithState([](int c) { return c == S::JUST_RELEASED; });
}

bool KsKeyManager::checkStatus(int keyCode, int state) const {
    // A destroyed manager has no keys left to ask about: like every other query it answers
    // "not in that state" rather than failing the game's step that asks.
    if (!_keyListMap) return false;
    Ref<KsInput> key = getKey(keyCode);
    // For example, checkStatus(999, PRESSED) with no key 999 throws "Invalid key code: 999."
    if (!key) throw platform::Error("Invalid key code: " + std::to_string(keyCode) + ".");
    return key->hasState(state);
}

// Collects the PRESSED and JUST_PRESSED keys in insertion order; the result is empty after
// destroy.
std::vector<Ref<KsInput>> KsKeyManager::getIsDown() const {
    std::vector<Ref<KsInput>> down;
    if (!_keyListArray) return down;
    for (const auto& key : *_keyListArray) {
        if (key && key->get_pressed()) down.push_back(key);
    }
    return down;
}

// Only the containers are dropped: the key lists and the stage listeners stay.
void KsKeyManager::destroy() {
    _keyListArray = nullptr;
    _keyListMap = nullptr;
}

void KsKeyManager::reset() {
    // Released, not reset: a held key reads just released in the next step.
    if (!_keyListArray) return;
    for (const auto& key : *_keyListArray) {
        if (key) key->release_();
    }
}

// Advances each key's state machine. It must run once per game step for just-states to decay.
void KsKeyManager::update() {
    if (!_keyListArray) return;
    for (const auto& key : *_keyListArray) {
        if (key) key->update();
    }
}

// Unlike checkStatus, a code with no key is skipped rather than thrown on. A null list answers
// false.
bool KsKeyManager::checkKeyArrayState(const std::vector<int>* keys, int state) const {
    if (!keys) return false;
    for (int code : *keys) {
        Ref<KsInput> key = getKey(code);
        if (key && key->hasState(state)) return true;
    }
    return false;
}

// Propagation is stopped for listed keys even while the manager is disabled; only the state update
// depends on enabled.
void KsKeyManager::onKeyEvent(platform::Event* event, bool down) {
    auto* keyEvent = dynamic_cast<platform::KeyboardEvent*>(event);
    if (!keyEvent) return;
    int code = resolveKeyCode(keyEvent);
    handlePreventDefaultKeys(code, keyEvent);
    if (enabled) updateKeyStates(code, down);
}

void KsKeyManager::onKeyUp(platform::Event* event) { onKeyEvent(event, false); }

void KsKeyManager::onKeyDown(platform::Event* event) { onKeyEvent(event, true); }

// The key is looked up by the resolved code, and its ID is matched against preventDefaultKeys. An
// unknown code or a null event does nothing.
void KsKeyManager::handlePreventDefaultKeys(int keyCode, platform::KeyboardEvent* event) {
    Ref<KsInput> key = getKey(keyCode);
    if (!key || !event) return;
    if (std::find(preventDefaultKeys.begin(), preventDefaultKeys.end(), key->ID) ==
        preventDefaultKeys.end())
        return;
    event->stopImmediatePropagation();
    event->stopPropagation();
}

// True when the list holds the code itself or the ANY wildcard (-2).
bool KsKeyManager::inKeyArray(const std::vector<int>* keys, int keyCode) const {
    if (!keys) return false;
    return std::any_of(keys->begin(), keys->end(),
                       [keyCode](int code) { return code == keyCode || code == ANY; });
}

int KsKeyManager::resolveKeyCode(platform::KeyboardEvent* event) { return event->keyCode; }

// Unknown codes are ignored, so a key event for a code with no KsInput never throws.
void KsKeyManager::updateKeyStates(int keyCode, bool down) {
    Ref<KsInput> key = getKey(keyCode);
    if (!key) return;
    if (down) {
        key->press();
    } else {
        key->release_();
    }
}

void KsKeyManager::onFocus() {}

// Does nothing while both containers exist. Otherwise both are rebuilt empty and addKeys refills
// them, so every key starts released.
void KsKeyManager::restore() {
    if (_keyListArray && _keyListMap) return;
    _keyListArray = std::make_unique<std::vector<Ref<KsInput>>>();
    _keyListMap = std::make_unique<std::unordered_map<int, Ref<KsInput>>>();
    addKeys();
}

// Losing focus releases every key, so a key held when focus left reads as just released instead of
// staying pressed.
void KsKeyManager::onFocusLost() { reset(); }

Ref<KsInput> KsKeyManager::getKey(int keyCode) const {
    if (!_keyListMap) return nullptr;
    auto found = _keyListMap->find(keyCode);
    return found == _keyListMap->end() ? nullptr : found->second;
}

void KsKeyManager::registerClass() {
    using K = KsKeyManager;
    using Keys = const std::vector<int>&;
    platform::ClassInfo::define<K>("kestrel.input.KsKeyManager")
        .field("enabled", &K::enabled)
        .field("preventDefaultKeys", &K::preventDefaultKeys)
        .field("pressed", &K::pressed)
        .field("justPressed", &K::justPressed)
        .field("justReleased", &K::justReleased)
        .method("anyPressed", static_cast<bool (K::*)(Keys) const>(&K::anyPressed))
        .method("anyJustPressed", static_cast<bool (K::*)(Keys) const>(&K::anyJustPressed))
        .method("anyJustReleased", static_cast<bool (K::*)(Keys) const>(&K::anyJustReleased))
        .method("firstPressed", &K::firstPressed)
        .method("firstJustPressed", &K::firstJustPressed)
        .method("firstJustReleased", &K::firstJustReleased)
        .method("checkStatus", &K::checkStatus)
        .method("getIsDown", &K::getIsDown)
        .method("destroy", &K::destroy)
        .method("reset", &K::reset)
        .method("update", &K::update)
        .method("checkKeyArrayState",
                static_cast<bool (K::*)(Keys, int) const>(&K::checkKeyArrayState))
        .method("onKeyUp", &K::onKeyUp)
        .method("onKeyDown", &K::onKeyDown)
        .method("handlePreventDefaultKeys", &K::handlePreventDefaultKeys)
        .method("inKeyArray", static_cast<bool (K::*)(Keys, int) const>(&K::inKeyArray))
        .method("resolveKeyCode", &K::resolveKeyCode)
        .method("updateKeyStates", &K::updateKeyStates)
        .method("onFocus", &K::onFocus)
        .method("onFocusLost", &K::onFocusLost)
        .method("getKey", &K::getKey);
}

}  // namespace kestrel
