/*
 * Adds opt-in mouse and gravity behaviours to a sprite. Each enable call sets flags and
 * parameters, and the ones guarded by requirePlugin throw unless the KsMouseControl plugin is
 * registered. Every update runs the active parts in a fixed order: drag follow, click detection,
 * gravity, spring, then the base sprite update. checkForClick only pushes the sprite onto the
 * plugin's stack; the press, release and drag handlers here set isPressed, isDragged, the click
 * counter and the throw velocity. destroy takes the sprite off the stack and cuts the spring's
 * back pointer before the base teardown.
 */
#include "engine/display/addons/display/KsExtendedSprite.h"

#include <cmath>
#include <string>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/PluginFrontEnd.h"
#include "engine/display/addons/display/KsMouseSpring.h"
#include "engine/display/addons/plugin/KsMouseControl.h"
#include "engine/graphics/util/KsCollision.h"
#include "engine/input/KsInputState.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/mouse/KsMouseButton.h"
#include "engine/math/KsMath.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::Ref;

namespace {

// With no mouse or no left button the state reads as RELEASED, so update and checkForClick see no
// press instead of dereferencing null.
int leftButtonState() {
    if (!KsG::mouse || !KsG::mouse->_leftButton) return KsInputState::RELEASED;
    return KsG::mouse->_leftButton->current;
}

// Floors before converting, so negative values round downward: -0.5 becomes -1, not 0.
int floorToInt(double value) { return platform::toInt(std::floor(value)); }

// floor(value / cell) * cell; a cell size that is not positive leaves the value alone.
double snapped(double value, int cell) {
    // Example: 37 with cell 10 gives floor(3.7) * 10 = 30; -5 with cell 10 gives floor(-0.5) * 10
    // = -10, so snapping always goes toward the lower grid line.
    if (cell <= 0) return value;
    return static_cast<double>(floorToInt(value / cell) * cell);
}

}  // namespace

KsExtendedSprite::KsExtendedSprite(double X, double Y, platform::Dynamic SimpleGraphic)
    : KsSprite(X, Y, std::move(SimpleGraphic)) {}

Ref<KsExtendedSprite> KsExtendedSprite::self() { return Ref<KsExtendedSprite>(this); }

// Only checks that the plugin is present; the error text names the caller, as in
// "KsExtendedSprite.enableMouseDrag called but KsMouseControl plugin not activated".
void KsExtendedSprite::requirePlugin(const char* operation) {
    if (KsG::plugins && KsG::plugins->get<KsMouseControl>()) return;
    throw platform::Error(std::string("KsExtendedSprite.") + operation +
                          " called but KsMouseControl plugin not activated");
}

// ---- switching behaviours

void KsExtendedSprite::enableMouseClicks(bool OnRelease, bool PixelPerfect, int AlphaThreshold) {
    // The plugin check runs first, so a failed call leaves every flag as it was.
    requirePlugin("enableMouseClicks");
    clickable = true;
    _clickOnRelease = OnRelease;
    _clickPixelPerfect = PixelPerfect;
    _clickPixelPerfectAlpha = AlphaThreshold;
    // Enabling clicks again restarts the count at zero.
    _clickCounter = 0;
}

void KsExtendedSprite::disableMouseClicks() {
    clickable = false;
    // Both callbacks are dropped, so enabling clicks again needs them set again.
    mousePressedCallback = nullptr;
    mouseReleasedCallback = nullptr;
}

void KsExtendedSprite::enableMouseDrag(bool LockCenter, bool PixelPerfect, int AlphaThreshold,
                                       const Ref<KsRect>& BoundsRect,
                                       const Ref<KsSprite>& BoundsSprite) {
    requirePlugin("enableMouseDrag");
    draggable = true;
    _dragFromPoint = LockCenter;
    _dragPixelPerfect = PixelPerfect;
    _dragPixelPerfectAlpha = AlphaThreshold;
    // A null argument keeps any bounds set earlier; nothing here clears them.
    if (BoundsRect) boundsRect = BoundsRect;
    if (BoundsSprite) boundsSprite = BoundsSprite;
}

void KsExtendedSprite::disableMouseDrag() {
    // The plugin's static drag target and flag are cleared only while this sprite is being
    // dragged.
    if (isDragged) {
        KsMouseControl::dragTarget = nullptr;
        KsMouseControl::isDragging = false;
    }
    isDragged = false;
    draggable = false;
    mouseStartDragCallback = nullptr;
    mouseStopDragCallback = nullptr;
}

void KsExtendedSprite::enableMouseThrow(int FactorX, int FactorY) {
    requirePlugin("enableMouseThrow");
    throwable = true;
    _throwXFactor = FactorX;
    _throwYFactor = FactorY;
    // A throwable sprite that is neither clickable nor draggable is made clickable.
    if (!clickable && !draggable) clickable = true;
}

void KsExtendedSprite::disableMouseThrow() { throwable = false; }

void KsExtendedSprite::enableMouseSnap(int SnapX, int SnapY, bool OnDrag, bool OnRelease) {
    _snapX = SnapX;
    _snapY = SnapY;
    _snapOnDrag = OnDrag;
    _snapOnRelease = OnRelease;
}

void KsExtendedSprite::disableMouseSnap() {
    _snapOnDrag = false;
    _snapOnRelease = false;
}

Ref<KsMouseSpring> KsExtendedSprite::enableMouseSpring(bool OnPressed, bool RetainVelocity,
                                                       double Tension, double Friction,
                                                       double Gravity) {
    requirePlugin("enableMouseSpring");
    hasMouseSpring = true;
    springOnPressed = OnPressed;
    // An existing spring is reused and given the new tension, friction and gravity; RetainVelocity
    // only reaches a spring when it is first made.
    if (mouseSpring) {
        mouseSpring->tension = Tension;
        mouseSpring->friction = Friction;
        mouseSpring->gravity = Gravity;
    } else {
        // The spring gets a plain this pointer; destroy clears it on the spring.
        mouseSpring =
            platform::make<KsMouseSpring>(this, RetainVelocity, Tension, Friction, Gravity);
    }
    if (!clickable && !draggable) clickable = true;
    return mouseSpring;
}

void KsExtendedSprite::disableMouseSpring() {
    hasMouseSpring = false;
    mouseSpring = nullptr;
}

void KsExtendedSprite::setDragLock(bool AllowHorizontal, bool AllowVertical) {
    _allowHorizontalDrag = AllowHorizontal;
    _allowVerticalDrag = AllowVertical;
}

void KsExtendedSprite::setGravity(int GravityX, int GravityY, double FrictionX, double FrictionY,
                                  double ToleranceX, double ToleranceY) {
    gravityX = GravityX;
    gravityY = GravityY;
    frictionX = FrictionX;
    frictionY = FrictionY;
    toleranceX = ToleranceX;
    toleranceY = ToleranceY;
    // Gravity counts as on when either axis is nonzero; setGravity(0, 0) turns updateGravity off
    // and writes zero acceleration.
    hasGravity = GravityX != 0 || GravityY != 0;
    acceleration->set_x(GravityX);
    acceleration->set_y(GravityY);
}

void KsExtendedSprite::flipGravity() {
    // Only nonzero axes are flipped and written to acceleration; hasGravity and the friction
    // settings stay as they are.
    if (gravityX != 0) {
        gravityX = -gravityX;
        acceleration->set_x(gravityX);
    }
    if (gravityY != 0) {
        gravityY = -gravityY;
        acceleration->set_y(gravityY);
    }
}

// ---- every update

void KsExtendedSprite::update(double elapsed) {
    // The drag follows the pointer first, then a new press is tested, then gravity and the spring
    // adjust motion, and KsSprite::update runs last with the values set here.
    if (draggable && isDragged) updateDrag();
    // A click is sought only on the update the left button goes down and only while the sprite is
    // not already pressed, so holding the button does not add it to the stack again.
    if (!isPressed && leftButtonState() == KsInputState::JUST_PRESSED) checkForClick();
    if (hasGravity) updateGravity();
    if (hasMouseSpring && mouseSpring) {
        // With springOnPressed the spring runs only while pressed; otherwise its velocity and
        // deltas are zeroed each update, so the next press starts from rest.
        if (!springOnPressed || isPressed) mouseSpring->update(elapsed);
        else mouseSpring->reset();
    }
    KsSprite::update(elapsed);
}

void KsExtendedSprite::updateGravity() {
    // Each axis is handled only while its velocity is nonzero; when it is zero, the drag on the
    // other axis keeps whatever value it last had.
    if (velocity->x != 0) {
        // Against a wall the vertical slide is braked; a fresh contact below the tolerance stops.
        bool againstWall = (touching & WALL) != 0;
        bool freshContact = againstWall && (wasTouching & WALL) == 0;
        if (acceleration->x < 0) {
            drag->set_y(againstWall ? frictionY : 0);
            // Example with toleranceX 10 and leftward gravity: a fresh wall contact at velocity.x
            // 4 sets it to 0, while at 15 it keeps moving.
            if (freshContact && velocity->x < toleranceX) velocity->set_x(0);
        } else if (acceleration->x > 0) {
            drag->set_y(againstWall ? frictionY : 0);
            if (freshContact && velocity->x > -toleranceX) velocity->set_x(0);
        }
    }
    if (velocity->y != 0) {
        // Mirrors the horizontal case: ceiling contact (UP) for upward gravity and floor contact
        // (DOWN) for downward gravity brake horizontal motion with frictionX.
        if (acceleration->y < 0) {
            bool onCeiling = (touching & UP) != 0;
            drag->set_x(onCeiling ? frictionX : 0);
            if (onCeiling && (wasTouching & UP) == 0 && velocity->y < toleranceY)
                velocity->set_y(0);
        } else if (acceleration->y > 0) {
            bool onFloor = (touching & DOWN) != 0;
            drag->set_x(onFloor ? frictionX : 0);
            if (onFloor && (wasTouching & DOWN) == 0 && velocity->y > -toleranceY)
                velocity->set_y(0);
        }
    }
}

// ---- the pointer

double KsExtendedSprite::pointerX() const {
    // Requires KsG::mouse to be set.
    const KsMouse& mouse = *KsG::mouse;
    // Scales the pointer's offset from its screen position by the scroll factor: factor 1 gives
    // mouse.x, factor 0 gives mouse.screenX, and 0.5 the midpoint.
    return mouse.screenX + (mouse.x - mouse.screenX) * scrollFactor->x;
}

double KsExtendedSprite::pointerY() const {
    const KsMouse& mouse = *KsG::mouse;
    return mouse.screenY + (mouse.y - mouse.screenY) * scrollFactor->y;
}

bool KsExtendedSprite::get_mouseOver() {
    if (!KsG::mouse) return false;
    // Every value is floored before the rectangle test, which compares the scroll-adjusted pointer
    // with x, y and the current width and height.
    return KsMath::pointInCoordinates(floorToInt(pointerX()), floorToInt(pointerY()), floorToInt(x),
                                      floorToInt(y), floorToInt(get_width()),
                                      floorToInt(get_height()));
}

int KsExtendedSprite::get_mouseX() {
    if (!get_mouseOver()) return -1;
    // Sprite-local coordinate from the raw mouse position, or -1 when the pointer is outside;
    // callbacks receive this value as it is.
    return floorToInt(KsG::mouse->x - x);
}

int KsExtendedSprite::get_mouseY() {
    if (!get_mouseOver()) return -1;
    return floorToInt(KsG::mouse->y - y);
}

// ---- clicks

void KsExtendedSprite::checkForClick() {
    // The press is checked again, so a direct call outside update still needs a fresh press inside
    // the bounds.
    if (!get_mouseOver() || leftButtonState() != KsInputState::JUST_PRESSED) return;
    // Without any pixel-perfect test, the bounding box alone qualifies the sprite.
    if (!_clickPixelPerfect && !_dragPixelPerfect) {
        KsMouseControl::addToStack(self());
        return;
    }
    const int pointX = KsG::mouse->x;
    const int pointY = KsG::mouse->y;
    Ref<KsSprite> target(this);
    // When both flags are set the click threshold is used; the drag threshold applies only when
    // clicks are not pixel-perfect.
    if (_clickPixelPerfect) {
        if (KsCollision::pixelPerfectPointCheck(pointX, pointY, target, _clickPixelPerfectAlpha))
            KsMouseControl::addToStack(self());
    } else if (KsCollision::pixelPerfectPointCheck(pointX, pointY, target,
                                                   _dragPixelPerfectAlpha)) {
        KsMouseControl::addToStack(self());
    }
}

void KsExtendedSprite::mousePressedHandler() {
    isPressed = true;
    // _clickOnRelease decides whether the counter moves on press or on release, never both;
    // non-clickable sprites never count.
    if (clickable && !_clickOnRelease) ++_clickCounter;
    if (mousePressedCallback) mousePressedCallback(self(), get_mouseX(), get_mouseY());
}

void KsExtendedSprite::mouseReleasedHandler() {
    isPressed = false;
    // The drag ends before the throw, so any snap on release happens first and the throw velocity
    // starts from the snapped spot.
    if (isDragged) stopDrag();
    if (clickable && _clickOnRelease) ++_clickCounter;
    if (throwable) {
        // Throw velocity is the factor times the plugin's pointer speed: factor 2 and speedX 15
        // give velocity.x 30.
        velocity->set_x(_throwXFactor * KsMouseControl::speedX);
        velocity->set_y(_throwYFactor * KsMouseControl::speedY);
    }
    if (mouseReleasedCallback) mouseReleasedCallback(self(), get_mouseX(), get_mouseY());
}

// ---- dragging

void KsExtendedSprite::startDrag() {
    isDragged = true;
    if (_dragFromPoint) {
        // Locking the centre uses half the frame: a 32 by 24 frame gives offsets 16 and 12, which
        // puts the frame's middle under the pointer.
        _dragOffsetX = platform::toInt(frameWidth * 0.5);
        _dragOffsetY = platform::toInt(frameHeight * 0.5);
    } else {
        // Otherwise the grab point is kept: a pointer at 110.7 over a sprite at x 100 gives offset
        // 10, so the sprite does not jump when the drag starts.
        _dragOffsetX = floorToInt(pointerX() - x);
        _dragOffsetY = floorToInt(pointerY() - y);
    }
}

void KsExtendedSprite::updateDrag() {
    // A locked axis is simply not moved; the new position is the floored pointer minus the grab
    // offset.
    if (_allowHorizontalDrag) set_x(floorToInt(pointerX()) - _dragOffsetX);
    if (_allowVerticalDrag) set_y(floorToInt(pointerY()) - _dragOffsetY);
    // Bounds are applied after the move, and the grid snap comes after both.
    if (boundsRect) checkBoundsRect();
    if (boundsSprite) checkBoundsSprite();
    if (_snapOnDrag) snapToGrid();
}

void KsExtendedSprite::stopDrag() {
    isDragged = false;
    if (_snapOnRelease) snapToGrid();
}

void KsExtendedSprite::snapToGrid() {
    // Each axis snaps on its own; a cell of zero or less leaves that axis as it is.
    set_x(snapped(x, _snapX));
    set_y(snapped(y, _snapY));
}

namespace {

// Keeps [position, position + size) inside [low, low + extent) on one axis.
double keptInside(double position, double size, double low, double extent) {
    // Example: position 95 with size 20 in a range from 0 of extent 100 gives 80; position -5
    // gives 0. The low edge is tested first.
    if (position < low) return low;
    if (position + size > low + extent) return low + extent - size;
    return position;
}

}  // namespace

void KsExtendedSprite::checkBoundsRect() {
    const KsRect& bounds = *boundsRect;
    // Compares the sprite's current width and height with the rect's stored fields.
    set_x(keptInside(x, get_width(), bounds.x, bounds.width));
    set_y(keptInside(y, get_height(), bounds.y, bounds.height));
}

void KsExtendedSprite::checkBoundsSprite() {
    KsSprite& bounds = *boundsSprite;
    // Uses the bounding sprite's current position and size, so the bounds follow it when it moves.
    set_x(keptInside(x, get_width(), bounds.x, bounds.get_width()));
    set_y(keptInside(y, get_height(), bounds.y, bounds.get_height()));
}

// ---- properties

int KsExtendedSprite::get_clicks() { return _clickCounter; }

// Returns the stored value.
int KsExtendedSprite::set_clicks(int value) { return _clickCounter = value; }

// Point the spring measures from: floor(x + springOffsetX).
int KsExtendedSprite::get_springX() { return floorToInt(x + springOffsetX); }

int KsExtendedSprite::get_springY() { return floorToInt(y + springOffsetY); }

Ref<KsPoint> KsExtendedSprite::get_point() { return _point; }

Ref<KsPoint> KsExtendedSprite::set_point(const Ref<KsPoint>& value) { return _point = value; }

Ref<KsRect> KsExtendedSprite::get_rect() {
    // The same _rect object is refreshed and returned on every read, so a result that is kept
    // changes on the next read.
    _rect->set(x, y, get_width(), get_height());
    return _rect;
}

void KsExtendedSprite::destroy() {
    // The sprite leaves the click stack first, then the spring is cut off, then the base class
    // tears down.
    KsMouseControl::removeFromStack(this);
    // The spring keeps a plain pointer back to this sprite: cut it before the sprite goes.
    if (mouseSpring) mouseSpring->sprite = nullptr;
    mouseSpring = nullptr;
    hasMouseSpring = false;
    KsSprite::destroy();
}

void KsExtendedSprite::registerClass() {
    using S = KsExtendedSprite;
    // Each field, property and method is exposed under its own name; the Dynamic lists match the
    // header's defaults for trailing parameters, so setGravity's four give FrictionX 500,
    // FrictionY 500, ToleranceX 10 and ToleranceY 10.
    platform::ClassInfo::define<S>("kestrel.addons.display.KsExtendedSprite")
        .parent<KsSprite>()
        .field("priorityID", &S::priorityID)
        .field("isPressed", &S::isPressed)
        .field("clickable", &S::clickable)
        .field("throwable", &S::throwable)
        .field("boundsRect", &S::boundsRect)
        .field("boundsSprite", &S::boundsSprite)
        .field("hasGravity", &S::hasGravity)
        .field("gravityX", &S::gravityX)
        .field("gravityY", &S::gravityY)
        .field("frictionX", &S::frictionX)
        .field("frictionY", &S::frictionY)
        .field("toleranceX", &S::toleranceX)
        .field("toleranceY", &S::toleranceY)
        .field("isDragged", &S::isDragged)
        .field("draggable", &S::draggable)
        .field("springOnPressed", &S::springOnPressed)
        .field("springOffsetX", &S::springOffsetX)
        .field("springOffsetY", &S::springOffsetY)
        .field("mouseSpring", &S::mouseSpring)
        .field("hasMouseSpring", &S::hasMouseSpring)
        .field("_snapOnDrag", &S::_snapOnDrag)
        .field("_snapOnRelease", &S::_snapOnRelease)
        .field("_snapX", &S::_snapX)
        .field("_snapY", &S::_snapY)
        .field("_clickOnRelease", &S::_clickOnRelease)
        .field("_clickPixelPerfect", &S::_clickPixelPerfect)
        .field("_clickPixelPerfectAlpha", &S::_clickPixelPerfectAlpha)
        .field("_clickCounter", &S::_clickCounter)
        .field("_throwXFactor", &S::_throwXFactor)
        .field("_throwYFactor", &S::_throwYFactor)
        .field("_dragPixelPerfect", &S::_dragPixelPerfect)
        .field("_dragPixelPerfectAlpha", &S::_dragPixelPerfectAlpha)
        .field("_dragOffsetX", &S::_dragOffsetX)
        .field("_dragOffsetY", &S::_dragOffsetY)
        .field("_dragFromPoint", &S::_dragFromPoint)
        .field("_allowHorizontalDrag", &S::_allowHorizontalDrag)
        .field("_allowVerticalDrag", &S::_allowVerticalDrag)
        .property("clicks", &S::get_clicks, &S::set_clicks)
        .property("springX", &S::get_springX)
        .property("springY", &S::get_springY)
        .property("point", &S::get_point, &S::set_point)
        .property("rect", &S::get_rect)
        .property("mouseOver", &S::get_mouseOver)
        .property("mouseX", &S::get_mouseX)
        .property("mouseY", &S::get_mouseY)
        .method("enableMouseClicks", &S::enableMouseClicks,
                {platform::Dynamic(false), platform::Dynamic(255)})
        .method("disableMouseClicks", &S::disableMouseClicks)
        .method("enableMouseDrag", &S::enableMouseDrag,
                {platform::Dynamic(false), platform::Dynamic(false), platform::Dynamic(255),
                 platform::Dynamic(), platform::Dynamic()})
        .method("disableMouseDrag", &S::disableMouseDrag)
        .method("enableMouseThrow", &S::enableMouseThrow)
        .method("disableMouseThrow", &S::disableMouseThrow)
        .method("enableMouseSnap", &S::enableMouseSnap,
                {platform::Dynamic(true), platform::Dynamic(false)})
        .method("disableMouseSnap", &S::disableMouseSnap)
        .method("enableMouseSpring", &S::enableMouseSpring,
                {platform::Dynamic(true), platform::Dynamic(false), platform::Dynamic(0.1),
                 platform::Dynamic(0.95), platform::Dynamic(0.0)})
        .method("disableMouseSpring", &S::disableMouseSpring)
        .method("setDragLock", &S::setDragLock, {platform::Dynamic(true), platform::Dynamic(true)})
        .method("updateGravity", &S::updateGravity)
        .method("updateDrag", &S::updateDrag)
        .method("checkForClick", &S::checkForClick)
        .method("mousePressedHandler", &S::mousePressedHandler)
        .method("mouseReleasedHandler", &S::mouseReleasedHandler)
        .method("startDrag", &S::startDrag)
        .method("checkBoundsRect", &S::checkBoundsRect)
        .method("checkBoundsSprite", &S::checkBoundsSprite)
        .method("stopDrag", &S::stopDrag)
        .method("setGravity", &S::setGravity,
                {platform::Dynamic(500.0), platform::Dynamic(500.0), platform::Dynamic(10.0),
                 platform::Dynamic(10.0)})
        .method("flipGravity", &S::flipGravity)
        .method("update", &S::update)
        .method("destroy", &S::destroy)
        .constructor<double, double, platform::Dynamic>(
            {platform::Dynamic(0.0), platform::Dynamic(0.0), platform::Dynamic()});
}

}  // namespace kestrel
