/*
 * Manages the mouse: three KsMouseButton objects fed by stage events, a wheel value held for one
 * update, and a software cursor image inside a container that update moves to the pointer. It also
 * records and replays the left button, the screen position and the wheel. The constructor and
 * restore run the same setup: container, buttons, stage listeners and the game-start signal.
 * destroy undoes that setup, and restore only runs after a button has gone missing. The visible
 * and useSystemCursor settings together decide whether the platform cursor or the container is on
 * screen.
 */
#include "engine/input/mouse/KsMouse.h"

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/core/scaleModes/BaseScaleMode.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/replay/MouseRecord.h"
#include "engine/input/StageListener.h"
#include "engine/input/mouse/GraphicCursor.h"
#include "engine/input/mouse/KsMouseButton.h"
#include "engine/input/mouse/KsMouseButtonID.h"
#include "engine/math/KsPoint.h"
#include "platform/backend/Application.h"
#include "platform/backend/Cursor.h"
#include "platform/display/list/Bitmap.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/MouseEvent.h"
#include "platform/display/list/Sprite.h"
#include "platform/display/list/Stage.h"
#include "platform/runtime/ByteArray.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Math.h"
#include "platform/system/Assets.h"
#include "platform/system/EmbeddedResources.h"

namespace kestrel {

using platform::Dynamic;
using platform::EventListener;
using platform::Ref;

namespace {

// The built-in cursor image.
Ref<platform::BitmapData> builtInCursor() { return platform::make<GraphicCursor>(0, 0); }

// The cursor image for a load: null for the built-in cursor, a class making a Bitmap (or a
// BitmapData), a BitmapData, or an asset identifier. Anything else, and a class or identifier
// that gives no picture, shows the built-in cursor.
Ref<platform::Bitmap> cursorImageOf(const Dynamic& graphic) {
    // The image comes from a Dynamic that may be a class, a BitmapData, a string or something
    // else.
    Ref<platform::BitmapData> bitmap;
    // A class is built with no arguments.
    if (graphic.isClass()) {
        Ref<platform::Object> made = graphic.classInfo()->createInstance({});
        // A made Bitmap is used as it is, with no new wrapper.
        if (auto asBitmap = made.as<platform::Bitmap>()) return asBitmap;
        bitmap = made.as<platform::BitmapData>();
    } else if (auto data = graphic.as<platform::BitmapData>()) {
        bitmap = data;
    } else if (graphic.isString()) {
        bitmap = platform::Assets::getBitmapData(graphic.asString(), false);
    }
    // Any case that yields no data falls back to the built-in arrow, for example a null Dynamic or
    // a number.
    return platform::make<platform::Bitmap>(bitmap ? bitmap : builtInCursor());
}

// True only when the debugger overlay is visible and reports the mouse over it.
bool overlayHasMouse() {
    if (!KsG::debugger || !KsG::debugger->visible || !KsG::game || !KsG::game->debugger)
        return false;
    return KsG::game->debugger->hasMouse;
}

}  // namespace

// The buttons must exist before listen, because listen binds its handlers to the button objects.
// The platform cursor is hidden from the start. The software image loads only on load or
// set_visible(true).
KsMouse::KsMouse(const Ref<platform::Sprite>& container) {
    takeContainer(container);
    _stage = platform::Application::stage();
    makeButtons();
    listen(true);
    if (KsG::signals) KsG::signals->gameStarted->add(gameStartListener());
    platform::Cursor::hide();
}

// A null container is allowed; every later use checks for it.
void KsMouse::takeContainer(const Ref<platform::Sprite>& container) {
    cursorContainer = container;
    if (!cursorContainer) return;
    // The cursor never takes mouse events itself.
    cursorContainer->set_mouseChildren(false);
    cursorContainer->set_mouseEnabled(false);
}

// Replaces any buttons present without destroying the old ones.
void KsMouse::makeButtons() {
    _leftButton = platform::make<KsMouseButton>(KsMouseButtonID::LEFT);
    _middleButton = platform::make<KsMouseButton>(KsMouseButtonID::MIDDLE);
    _rightButton = platform::make<KsMouseButton>(KsMouseButtonID::RIGHT);
}

// Runs its setup only when some button is null, as after destroy. The container comes from the
// game, because destroy cleared it. set_visible(visible) reapplies the last visibility and loads
// the built-in cursor if none is loaded.
void KsMouse::restore() {
    if (_leftButton && _middleButton && _rightButton) return;
    takeContainer(KsG::game ? KsG::game->_inputContainer : nullptr);
    makeButtons();
    listen(true);
    if (KsG::signals) KsG::signals->gameStarted->add(gameStartListener());
    set_visible(visible);
}

KsMouse::~KsMouse() = default;

// A weak binding, so the signal does not keep the mouse alive. destroy removes it by making the
// same binding again.
platform::Callback<void()> KsMouse::gameStartListener() {
    return platform::Callback<void()>::bindWeak(this, &KsMouse::onGameStart);
}

// The same list serves both adding and removing, so listen(false) drops exactly what listen(true)
// added. It needs the buttons to still exist, which is why destroy calls it before clearing them.
void KsMouse::listen(bool on) {
    auto apply = [&](const char* type, const EventListener& listener) {
        setStageListener(_stage, type, listener, on);
    };
    // The left button listens to the plain mouseDown and mouseUp events.
    apply("mouseDown", EventListener::bindWeak(_leftButton.get(), &KsMouseButton::onDown));
    apply("mouseUp", EventListener::bindWeak(_leftButton.get(), &KsMouseButton::onUp));
    apply("middleMouseDown", EventListener::bindWeak(_middleButton.get(), &KsMouseButton::onDown));
    apply("middleMouseUp", EventListener::bindWeak(_middleButton.get(), &KsMouseButton::onUp));
    apply("rightMouseDown", EventListener::bindWeak(_rightButton.get(), &KsMouseButton::onDown));
    apply("rightMouseUp", EventListener::bindWeak(_rightButton.get(), &KsMouseButton::onUp));
    // Leaving the stage and wheel events go to the mouse itself, not to a button.
    apply("mouseLeave", EventListener::bindWeak(this, &KsMouse::onMouseLeave));
    apply("mouseWheel", EventListener::bindWeak(this, &KsMouse::onMouseWheel));
}

// The old image is removed first, so the container never holds two cursors. With the registered
// defaults (null, 1.0, 0, 0) this loads the built-in arrow at its own size. load(null, 2, 0, 0)
// shows it at 48 x 64. The offsets shift the image within the container, which update puts at the
// pointer.
void KsMouse::load(const Dynamic& graphic, double scale, int xOffset, int yOffset) {
    if (_cursor && cursorContainer && cursorContainer->contains(_cursor))
        cursorContainer->removeChild(_cursor);
    _cursor = cursorImageOf(graphic);
    _cursor->set_x(xOffset);
    _cursor->set_y(yOffset);
    _cursor->set_scaleX(scale);
    _cursor->set_scaleY(scale);
    if (cursorContainer) cursorContainer->addChild(_cursor);
}

// If the container is visible, unload swaps in the built-in arrow instead of leaving an empty
// cursor. Otherwise it drops the image, and a later set_visible(true) loads the built-in one.
void KsMouse::unload() {
    if (!_cursor) return;
    if (cursorContainer && cursorContainer->get_visible()) {
        load();
        return;
    }
    if (cursorContainer && cursorContainer->contains(_cursor))
        cursorContainer->removeChild(_cursor);
    _cursor = nullptr;
}

// Stops listening first, while the button references it bound to are still set.
void KsMouse::destroy() {
    listen(false);
    // Nothing moves the image any more: left in place it would stand still on the screen.
    if (_cursor && cursorContainer && cursorContainer->contains(_cursor))
        cursorContainer->removeChild(_cursor);
    cursorContainer = nullptr;
    _cursor = nullptr;
    // Pointers to the members let the loop clear the fields themselves, not copies of them.
    for (Ref<KsMouseButton>* button : {&_leftButton, &_middleButton, &_rightButton}) {
        if (*button) (*button)->destroy();
        *button = nullptr;
    }
    if (_cursorBitmapData) _cursorBitmapData->dispose();
    _cursorBitmapData = nullptr;
    // After this, restore can rebuild the mouse, since the buttons are now null.
    if (KsG::signals) KsG::signals->gameStarted->remove(gameStartListener());
}

void KsMouse::reset() {
    for (const auto& button : {_leftButton, _middleButton, _rightButton}) {
        if (button) button->reset();
    }
}

// The screen position is the game's mouse position divided by the scale mode's scale and floored.
// For example, mouseX 301 at scale 2 gives 150. The container follows the unscaled position.
void KsMouse::update() {
    if (KsG::game) {
        double mouseX = KsG::game->get_mouseX();
        double mouseY = KsG::game->get_mouseY();
        double scaleX = 1;
        double scaleY = 1;
        // Without a scale mode or a scale, the divisor stays 1.
        if (KsG::scaleMode && KsG::scaleMode->scale) {
            scaleX = KsG::scaleMode->scale->x;
            scaleY = KsG::scaleMode->scale->y;
        }
        _globalScreenX = platform::Math::floor(mouseX / scaleX);
        _globalScreenY = platform::Math::floor(mouseY / scaleY);
        if (visible && cursorContainer) {
            cursorContainer->set_x(mouseX);
            cursorContainer->set_y(mouseY);
        }
    }
    // Derived positions are recomputed from the new screen coordinates before the buttons advance.
    updatePositions();
    for (const auto& button : {_leftButton, _middleButton, _rightButton}) {
        if (button) button->update();
    }
    // The wheel keeps a delta for one update. An event with delta 3 sets the flag, so the next
    // update keeps 3 and clears the flag. The update after that, with no event, sets wheel to 0.
    if (!_wheelUsed) wheel = 0;
    _wheelUsed = false;
}

// Resetting the buttons keeps a button held when focus was lost from staying pressed. The cursor
// mode is applied before visibility because set_visible reads useSystemCursor.
void KsMouse::onFocus() {
    reset();
    set_useSystemCursor(useSystemCursor);
    set_visible(_visibleWhenFocusLost);
}

// Saves the visibility for onFocus, then gives the platform cursor back while the game is
// unfocused.
void KsMouse::onFocusLost() {
    _visibleWhenFocusLost = visible;
    if (visible) set_visible(false);
    platform::Cursor::show();
}

// Reapplies the current visibility once the game has started.
void KsMouse::onGameStart() { set_visible(visible); }

// Wheel input is ignored while the debugger overlay has the mouse. An event that is not a
// MouseEvent still counts as used, with a delta of 0.
void KsMouse::onMouseWheel(platform::Event* event) {
    if (overlayHasMouse()) return;
    auto* mouseEvent = dynamic_cast<platform::MouseEvent*>(event);
    _wheelUsed = true;
    wheel = mouseEvent ? mouseEvent->delta : 0;
}

// Releases the right and middle buttons with a null event; the left button is left as it is.
void KsMouse::onMouseLeave(platform::Event*) {
    if (_rightButton) _rightButton->onUp(nullptr);
    if (_middleButton) _middleButton->onUp(nullptr);
}

// Each query is false when its button is missing, for example after destroy.
bool KsMouse::get_pressed() const { return _leftButton && _leftButton->get_pressed(); }
bool KsMouse::get_justPressed() const { return _leftButton && _leftButton->get_justPressed(); }
bool KsMouse::get_justReleased() const { return _leftButton && _leftButton->get_justReleased(); }
bool KsMouse::get_pressedRight() const { return _rightButton && _rightButton->get_pressed(); }
bool KsMouse::get_justPressedRight() const {
    return _rightButton && _rightButton->get_justPressed();
}
bool KsMouse::get_justReleasedRight() const {
    return _rightButton && _rightButton->get_justReleased();
}
bool KsMouse::get_pressedMiddle() const { return _middleButton && _middleButton->get_pressed(); }
bool KsMouse::get_justPressedMiddle() const {
    return _middleButton && _middleButton->get_justPressed();
}
bool KsMouse::get_justReleasedMiddle() const {
    return _middleButton && _middleButton->get_justReleased();
}

// Changes what is on screen but not the visible flag.
void KsMouse::showSystemCursor() {
    platform::Cursor::show();
    if (cursorContainer) cursorContainer->set_visible(false);
}

void KsMouse::hideSystemCursor() {
    platform::Cursor::hide();
    // The container comes back only if the mouse is meant to be visible.
    if (visible && cursorContainer) cursorContainer->set_visible(true);
}

// The mode is applied before it is stored.
bool KsMouse::set_useSystemCursor(bool value) {
    if (value) {
        showSystemCursor();
    } else {
        hideSystemCursor();
    }
    useSystemCursor = value;
    return value;
}

// Hiding hides both the container and the platform cursor. Showing shows the platform cursor when
// useSystemCursor is set; otherwise it shows the software image, loading the built-in arrow when
// none is loaded.
bool KsMouse::set_visible(bool value) {
    if (value) {
        if (useSystemCursor) {
            platform::Cursor::show();
        } else {
            if (!_cursor) load();
            if (cursorContainer) cursorContainer->set_visible(true);
            platform::Cursor::hide();
        }
    } else {
        if (cursorContainer) cursorContainer->set_visible(false);
        platform::Cursor::hide();
    }
    visible = value;
    return value;
}

// Returns null when the position and wheel are unchanged and the left button is up. "Up" means
// RELEASED, or JUST_RELEASED a second time in a row, so a release is recorded once. With the mouse
// held still, every frame with the button held is recorded, and so is the release frame. From the
// next RELEASED frame on, the result is null.
Ref<MouseRecord> KsMouse::record() {
    const int button = _leftButton ? _leftButton->current : KsInputState::RELEASED;
    const bool releaseRecorded =
        button == KsInputState::JUST_RELEASED && _lastButton == KsInputState::JUST_RELEASED;
    const bool leftUp = button == KsInputState::RELEASED || releaseRecorded;
    // Updated before the early return, so the next call compares against this frame.
    _lastButton = button;
    if (_lastX == _globalScreenX && _lastY == _globalScreenY && leftUp && _lastWheel == wheel)
        return nullptr;
    _lastX = _globalScreenX;
    _lastY = _globalScreenY;
    _lastWheel = wheel;
    return platform::make<MouseRecord>(_lastX, _lastY, button, _lastWheel);
}

// The wheel and position are taken as recorded. updatePositions then recomputes the positions
// derived from them.
void KsMouse::playback(const Ref<MouseRecord>& record) {
    if (!record) return;
    // A replay read from text can hold any number: only a real input state reaches the button.
    if (_leftButton && record->button >= KsInputState::JUST_RELEASED &&
        record->button <= KsInputState::JUST_PRESSED)
        _leftButton->current = record->button;
    wheel = record->wheel;
    _globalScreenX = record->x;
    _globalScreenY = record->y;
    updatePositions();
}

// Exposes internal fields to the runtime alongside the public API. The four load defaults give the
// built-in cursor at scale 1 with no offset.
void KsMouse::registerClass() {
    using M = KsMouse;
    platform::ClassInfo::define<M>("kestrel.input.mouse.KsMouse")
        .parent<KsPointer>()
        .field("wheel", &M::wheel)
        .field("cursorContainer", &M::cursorContainer)
        .property("visible", &M::get_visible, &M::set_visible, &M::visible)
        .property("useSystemCursor", &M::get_useSystemCursor, &M::set_useSystemCursor,
                  &M::useSystemCursor)
        .field("_leftButton", &M::_leftButton)
        .field("_middleButton", &M::_middleButton)
        .field("_rightButton", &M::_rightButton)
        .field("_cursor", &M::_cursor)
        .field("_cursorBitmapData", &M::_cursorBitmapData)
        .field("_wheelUsed", &M::_wheelUsed)
        .field("_visibleWhenFocusLost", &M::_visibleWhenFocusLost)
        .field("_lastX", &M::_lastX)
        .field("_lastY", &M::_lastY)
        .field("_lastWheel", &M::_lastWheel)
        .field("_lastButton", &M::_lastButton)
        .property("pressed", &M::get_pressed)
        .property("justPressed", &M::get_justPressed)
        .property("justReleased", &M::get_justReleased)
        .property("pressedRight", &M::get_pressedRight)
        .property("justPressedRight", &M::get_justPressedRight)
        .property("justReleasedRight", &M::get_justReleasedRight)
        .property("pressedMiddle", &M::get_pressedMiddle)
        .property("justPressedMiddle", &M::get_justPressedMiddle)
        .property("justReleasedMiddle", &M::get_justReleasedMiddle)
        .method("load", &M::load, {Dynamic(), Dynamic(1.0), Dynamic(0), Dynamic(0)})
        .method("unload", &M::unload)
        .method("destroy", &M::destroy)
        .method("reset", &M::reset)
        .method("update", &M::update)
        .method("onFocus", &M::onFocus)
        .method("onFocusLost", &M::onFocusLost)
        .method("onGameStart", &M::onGameStart)
        .method("onMouseWheel", &M::onMouseWheel)
        .method("onMouseLeave", &M::onMouseLeave)
        .method("showSystemCursor", &M::showSystemCursor)
        .method("hideSystemCursor", &M::hideSystemCursor)
        .method("set_useSystemCursor", &M::set_useSystemCursor)
        .method("set_visible", &M::set_visible)
        .method("record", &M::record)
        .method("playback", &M::playback);
}

}  // namespace kestrel
