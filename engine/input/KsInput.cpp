/*
 * Implements the four-state machine of one pressable input. press and release_ save the old state
 * in last and derive current from it. update, run once per step, turns a just-state into its
 * steady state only after one step has already seen it. hasState and the four getters read only
 * current, and count a just-state as part of its steady state.
 */
#include "engine/input/KsInput.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using S = KsInputState;

namespace {
bool isDown(int state) { return state == S::PRESSED || state == S::JUST_PRESSED; }
}  // namespace

KsInput::KsInput(int id) : ID(id) {}

// Pressing an input that is already down gives PRESSED, so a second press before the next update
// turns JUST_PRESSED into PRESSED.
void KsInput::press() {
    last = current;
    current = isDown(current) ? S::PRESSED : S::JUST_PRESSED;
}

// Only an input that was down becomes JUST_RELEASED; releasing an input that is already up leaves
// it RELEASED.
void KsInput::release_() {
    last = current;
    current = isDown(current) ? S::JUST_RELEASED : S::RELEASED;
}

void KsInput::update() {
    // A just-state decays only once `last` holds it too: one full step after the event.
    if (last == S::JUST_RELEASED && current == S::JUST_RELEASED) {
        current = S::RELEASED;
    } else if (last == S::JUST_PRESSED && current == S::JUST_PRESSED) {
        current = S::PRESSED;
    }
    last = current;
}

void KsInput::reset() {
    current = S::RELEASED;
    last = S::RELEASED;
}

// RELEASED also matches JUST_RELEASED, and PRESSED also matches JUST_PRESSED. Any other value
// gives false.
bool KsInput::hasState(int state) const {
    switch (state) {
        case S::JUST_RELEASED: return current == S::JUST_RELEASED;
        case S::RELEASED: return current == S::RELEASED || current == S::JUST_RELEASED;
        case S::PRESSED: return isDown(current);
        case S::JUST_PRESSED: return current == S::JUST_PRESSED;
        default: return false;
    }
}

bool KsInput::get_justReleased() const { return current == S::JUST_RELEASED; }
bool KsInput::get_released() const { return current == S::RELEASED || current == S::JUST_RELEASED; }
bool KsInput::get_pressed() const { return isDown(current); }
bool KsInput::get_justPressed() const { return current == S::JUST_PRESSED; }

void KsInput::registerClass() {
    using I = KsInput;
    platform::ClassInfo::define<I>("kestrel.input.KsInput")
        .field("ID", &I::ID)
        .property("justReleased", &I::get_justReleased)
        .property("released", &I::get_released)
        .property("pressed", &I::get_pressed)
        .property("justPressed", &I::get_justPressed)
        .field("current", &I::current)
        .field("last", &I::last)
        .method("press", &I::press)
        .method("release", &I::release_)
        .method("update", &I::update)
        .method("reset", &I::reset)
        .method("hasState", &I::hasState)
        .constructor<int>();
}

}  // namespace kestrel
