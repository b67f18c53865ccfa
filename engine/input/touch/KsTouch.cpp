/*
 * A touch joins a KsPointer position with a KsInput whose ID is the platform's touch point ID. The
 * touch manager moves it with setXY and presses or releases its input from touch events. It calls
 * update each frame, which advances the input and, as a mouse button does, stores the press point
 * and tick or pushes a swipe on release. After destroy the input and points are gone: every state
 * getter answers false, the ID reads 0, and update does nothing.
 */
#include "engine/input/touch/KsTouch.h"

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/input/KsInput.h"
#include "engine/input/KsSwipe.h"
#include "engine/math/KsPoint.h"
#include "platform/geom/Point.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::Ref;
using S = KsInputState;

KsTouch::KsTouch(int x, int y, int touchPointID)
    : flashPoint(platform::make<platform::Point>(0, 0)), justPressedPosition(KsPoint::get(0, 0)) {
    // The input is made in the body, while flashPoint already exists from the initializer list for
    // setXY to fill.
    input = platform::make<KsInput>(touchPointID);
    setXY(x, y);
}

KsTouch::~KsTouch() = default;

void KsTouch::destroy() {
    // Once input is null, hasState is false, get_touchPointID is 0, and update and recycle stop
    // early.
    input = nullptr;
    if (justPressedPosition) justPressedPosition->put();
    justPressedPosition = nullptr;
    flashPoint = nullptr;
}

void KsTouch::recycle(int x, int y, int touchPointID) {
    // The position is set even when input is null, because this step comes before the check.
    setXY(x, y);
    if (!input) return;
    input->ID = touchPointID;
    // Only the input is reset. justPressedPosition and justPressedTimeInTicks keep the previous
    // finger's values until the next press.
    input->reset();
}

void KsTouch::update() {
    if (!input) return;
    input->update();
    if (input->current == S::JUST_PRESSED) {
        if (justPressedPosition) justPressedPosition->set(screenX, screenY);
        justPressedTimeInTicks = KsG::game ? KsG::game->ticks : 0;
    } else if (input->current == S::JUST_RELEASED) {
        KsG::swipes.push_back(platform::make<KsSwipe>(get_touchPointID(), justPressedPosition,
                                                      getScreenPosition(), justPressedTimeInTicks));
    }
}

void KsTouch::setXY(int x, int y) {
    // Rebuilt when destroy has nulled it, so a move after destroy still has a point to write into.
    if (!flashPoint) flashPoint = platform::make<platform::Point>(0, 0);
    flashPoint->x = x;
    flashPoint->y = y;
    // Into the game object's coordinates (which already leave out the scale mode's offset);
    // unlike the mouse, a touch is not divided by the scale mode's scale.
    if (KsG::game) {
        platform::Point local = KsG::game->globalToLocal(*flashPoint);
        // globalToLocal returns a value, so flashPoint is replaced by a new point rather than
        // written in place. Example: a stage (130, 40) with the game object at (10, 0) becomes
        // (120, 40).
        flashPoint = platform::make<platform::Point>(local.x, local.y);
    }
    // Both coordinates go through platform::toInt before updatePositions runs, so the pointer only
    // ever holds whole pixels.
    _globalScreenX = platform::toInt(flashPoint->x);
    _globalScreenY = platform::toInt(flashPoint->y);
    updatePositions();
}

int KsTouch::get_touchPointID() const { return input ? input->ID : 0; }

// A destroyed touch (null input) answers false for every state.
bool KsTouch::hasState(int state) const { return input && input->hasState(state); }

bool KsTouch::get_justReleased() const { return hasState(S::JUST_RELEASED); }
bool KsTouch::get_released() const { return hasState(S::RELEASED); }
bool KsTouch::get_pressed() const { return hasState(S::PRESSED); }
bool KsTouch::get_justPressed() const { return hasState(S::JUST_PRESSED); }

void KsTouch::registerClass() {
    using T = KsTouch;
    // The registered constructor defaults all three arguments to 0, as the C++ one does.
    platform::ClassInfo::define<T>("kestrel.input.touch.KsTouch")
        .parent<KsPointer>()
        .field("input", &T::input)
        .field("flashPoint", &T::flashPoint)
        .field("justPressedPosition", &T::justPressedPosition)
        .field("justPressedTimeInTicks", &T::justPressedTimeInTicks)
        .property("touchPointID", &T::get_touchPointID)
        .property("justReleased", &T::get_justReleased)
        .property("released", &T::get_released)
        .property("pressed", &T::get_pressed)
        .property("justPressed", &T::get_justPressed)
        .method("destroy", &T::destroy)
        .method("recycle", &T::recycle)
        .method("update", &T::update)
        .method("setXY", &T::setXY)
        .constructor<int, int, int>(
            {platform::Dynamic(0), platform::Dynamic(0), platform::Dynamic(0)});
}

}  // namespace kestrel
