/*
 * Mouse buttons are built on KsInput. The platform's down and up events become press and release,
 * except while the visible debugger overlay has the pointer. After KsInput's own update, each
 * update stores the screen position and game tick of a press. On a release it pushes a swipe from
 * that point to the current position. getFromID maps the three fixed IDs to the buttons held by
 * KsG.mouse. The press point comes from the point pool and goes back to it in destroy.
 */
#include "engine/input/mouse/KsMouseButton.h"

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/Watch.h"
#include "engine/input/KsSwipe.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/mouse/KsMouseButtonID.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

namespace {

// Null unless a debugger exists and is visible and a game exists. The overlay returned is the
// game's own debugger, not KsG::debugger.
KsDebugger* visibleOverlay() {
    if (!KsG::debugger || !KsG::debugger->visible || !KsG::game) return nullptr;
    return KsG::game->debugger.get();
}

// The pointer is over the visible debugger overlay, which takes the click itself.
bool overlayTakesTheClick() {
    KsDebugger* overlay = visibleOverlay();
    return overlay && overlay->hasMouse;
}

}  // namespace

KsMouseButton::KsMouseButton(int id) : KsInput(id), justPressedPosition(KsPoint::get(0, 0)) {}

void KsMouseButton::update() {
    // KsInput::update runs first, so current already holds this frame's state when JUST_PRESSED
    // and JUST_RELEASED are tested below.
    KsInput::update();
    if (current == KsInputState::JUST_PRESSED) {
        if (KsG::mouse && justPressedPosition)
            justPressedPosition->set(KsG::mouse->screenX, KsG::mouse->screenY);
        // Without a game the press time becomes 0, not the default -1.
        justPressedTimeInTicks = KsG::game ? KsG::game->ticks : 0;
    } else if (current == KsInputState::JUST_RELEASED && KsG::mouse) {
        // The swipe runs from the stored press point to the current screen position and carries
        // the press tick. The press point object itself is passed; no copy is made here.
        KsG::swipes.push_back(platform::make<KsSwipe>(
            ID, justPressedPosition, KsG::mouse->getScreenPosition(), justPressedTimeInTicks));
    }
}

void KsMouseButton::destroy() {
    // Returns the pooled point. Nulling it afterwards makes the press branch of update skip it
    // instead of writing into a pooled point.
    if (justPressedPosition) justPressedPosition->put();
    justPressedPosition = nullptr;
}

void KsMouseButton::onDown(platform::Event*) {
    // Only the left button checks the overlay on down. A click over the overlay is dropped;
    // otherwise a watch being edited is submitted before the press counts.
    if (ID == KsMouseButtonID::LEFT) {
        if (KsDebugger* overlay = visibleOverlay()) {
            if (overlay->hasMouse) return;
            if (overlay->watch && overlay->watch->editing) overlay->watch->submit();
        }
    }
    press();
}

void KsMouseButton::onUp(platform::Event*) {
    // Unlike onDown, this check applies to every button, so a release over the overlay is lost
    // whichever button it is.
    if (overlayTakesTheClick()) return;
    release_();
}

Ref<KsMouseButton> KsMouseButton::getFromID(int id) {
    // Null without a mouse, and for any ID other than the three in KsMouseButtonID.
    if (!KsG::mouse) return nullptr;
    switch (id) {
        case KsMouseButtonID::LEFT: return KsG::mouse->_leftButton;
        case KsMouseButtonID::MIDDLE: return KsG::mouse->_middleButton;
        case KsMouseButtonID::RIGHT: return KsG::mouse->_rightButton;
        default: return nullptr;
    }
}

void KsMouseButton::registerClass() {
    using B = KsMouseButton;
    platform::ClassInfo::define<B>("kestrel.input.mouse.KsMouseButton")
        .parent<KsInput>()
        .field("justPressedPosition", &B::justPressedPosition)
        .field("justPressedTimeInTicks", &B::justPressedTimeInTicks)
        .method("update", &B::update)
        .method("destroy", &B::destroy)
        .method("onDown", &B::onDown)
        .method("onUp", &B::onUp)
        .staticMethod("getFromID", &B::getFromID)
        .constructor<int>();
}

}  // namespace kestrel
