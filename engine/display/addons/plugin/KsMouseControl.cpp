/*
 * Keeps one program-wide click and drag of extended sprites, all in static state. Sprites under
 * the pointer offer themselves through addToStack during a left press. On each update the plugin
 * measures the pointer's screen speed. While no target is held, it picks the top-ranked stacked
 * sprite as the click target, sends it mousePressedHandler and empties the stack. While the button
 * stays held and the pointer moves off the target's point, a draggable target starts dragging;
 * letting go or leaving the zone ends both through releaseMouse. removeFromStack and clear drop
 * the references, and clearStack runs on state switches once addToStack has subscribed it.
 */
#include "engine/display/addons/plugin/KsMouseControl.h"

#include <algorithm>

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/display/addons/display/KsExtendedSprite.h"
#include "engine/input/KsInputState.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/mouse/KsMouseButton.h"
#include "engine/math/KsMath.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Reflect.h"

namespace kestrel {

using platform::Ref;

// By default sprites are ranked by their y member; with ASCENDING the sprite with the largest y
// sorts last and wins.
std::string KsMouseControl::sortIndex = "y";
int KsMouseControl::sortOrder = KsMouseControl::ASCENDING;
bool KsMouseControl::isDragging = false;
Ref<KsExtendedSprite> KsMouseControl::dragTarget;
Ref<KsExtendedSprite> KsMouseControl::clickTarget;
int KsMouseControl::speedX = 0;
int KsMouseControl::speedY = 0;
Ref<KsRect> KsMouseControl::mouseZone;
bool KsMouseControl::linkToDeadZone = false;
std::vector<Ref<KsExtendedSprite>> KsMouseControl::_clickStack;
Ref<KsPoint> KsMouseControl::_clickCoords;
bool KsMouseControl::_hasClickTarget = false;
int KsMouseControl::_oldX = 0;
int KsMouseControl::_oldY = 0;

namespace {

// Without a left button the button counts as up, so update releases any held target.
bool leftButtonHeld() {
    if (!KsG::mouse || !KsG::mouse->_leftButton) return false;
    int state = KsG::mouse->_leftButton->current;
    return state == KsInputState::PRESSED || state == KsInputState::JUST_PRESSED;
}

}  // namespace

// ---- the click stack

void KsMouseControl::addToStack(const Ref<KsExtendedSprite>& item) {
    if (!item) return;
    watchStateSwitches();
    // With a zone set, a sprite pressed while the pointer is outside it, or while there is no
    // mouse, is not stacked.
    if (mouseZone &&
        !(KsG::mouse && KsMath::pointInKsRect(KsG::mouse->x, KsG::mouse->y, mouseZone)))
        return;
    _clickStack.push_back(item);
}

void KsMouseControl::watchStateSwitches() {
    // The signal ignores a listener it already holds, so this subscribes once per signal object.
    if (KsG::signals && KsG::signals->stateSwitched)
        KsG::signals->stateSwitched->add(&KsMouseControl::clearStack);
}

void KsMouseControl::clearStack() { _clickStack.clear(); }

void KsMouseControl::removeFromStack(KsExtendedSprite* item) {
    // Removes every entry for the sprite, so one stacked twice leaves completely; a null item
    // matches nothing here and skips both checks below.
    std::erase_if(_clickStack,
                  [item](const Ref<KsExtendedSprite>& entry) { return entry.get() == item; });
    // A destroyed sprite must not be handed its release or drag end later either.
    if (clickTarget.get() == item && item) {
        clickTarget = nullptr;
        _clickCoords = nullptr;
        _hasClickTarget = false;
    }
    if (dragTarget.get() == item && item) {
        dragTarget = nullptr;
        isDragging = false;
    }
}

// Unlike releaseMouse, this also calls stopDrag on the drag target, zeroes the speed and forgets
// mouseZone and linkToDeadZone.
void KsMouseControl::clear() {
    _hasClickTarget = false;
    if (clickTarget) clickTarget->mouseReleasedHandler();
    clickTarget = nullptr;
    isDragging = false;
    if (dragTarget) dragTarget->stopDrag();
    speedX = 0;
    speedY = 0;
    dragTarget = nullptr;
    mouseZone = nullptr;
    linkToDeadZone = false;
}

// ---- every update

void KsMouseControl::update(double /*elapsed*/) {
    if (!KsG::mouse) return;
    const KsMouse& mouse = *KsG::mouse;
    // The speed is in screen pixels, not world pixels: screenX going from 100 to 112 gives speedX
    // 12. The first update measures from 0,0.
    speedX = mouse.screenX - _oldX;
    speedY = mouse.screenY - _oldY;
    _oldX = mouse.screenX;
    _oldY = mouse.screenY;

    bool held = leftButtonHeld();
    // The press is only assigned in this branch and the update ends there, so a drag can start on
    // the next update at the earliest.
    if (!_hasClickTarget) {
        if (held && !_clickStack.empty()) assignClickedSprite();
        return;
    }
    if (!held) {
        releaseMouse();
    } else if (!isDragging && clickTarget && clickTarget->draggable && _clickCoords &&
               (mouse.x != _clickCoords->x || mouse.y != _clickCoords->y)) {
        isDragging = true;
        dragTarget = clickTarget;
        dragTarget->startDrag();
    }
    // After a release above, clickTarget is already null, so a second releaseMouse here sends no
    // second release.
    if (!pointerInZone()) releaseMouse();
}

bool KsMouseControl::pointerInZone() {
    if (linkToDeadZone) {
        Ref<KsRect> deadzone = KsG::camera ? KsG::camera->deadzone : nullptr;
        return KsMath::mouseInKsRect(false, deadzone);
    }
    return KsMath::mouseInKsRect(true, mouseZone);
}

void KsMouseControl::releaseMouse() {
    if (clickTarget) clickTarget->mouseReleasedHandler();
    _hasClickTarget = false;
    clickTarget = nullptr;
    isDragging = false;
    dragTarget = nullptr;
}

void KsMouseControl::assignClickedSprite() {
    if (_clickStack.empty()) return;
    if (_clickStack.size() > 1) {
        // A stable sort keeps push order among equal keys, so among ties the sprite stacked last
        // wins.
        std::stable_sort(_clickStack.begin(), _clickStack.end(),
                         [this](const Ref<KsExtendedSprite>& a, const Ref<KsExtendedSprite>& b) {
                             return sortHandler(a, b) < 0;
                         });
    }
    // The sort puts the winner last, whatever the order.
    clickTarget = _clickStack.back();
    _clickStack.pop_back();
    // The target's own scratch point: the drag test compares with where it was last drawn.
    _clickCoords = clickTarget->get_point();
    _hasClickTarget = true;
    clickTarget->mousePressedHandler();
    // The losers are dropped, so only one sprite gets the press.
    _clickStack = {};
}

int KsMouseControl::sortHandler(const Ref<KsExtendedSprite>& item1,
                                const Ref<KsExtendedSprite>& item2) {
    auto key = [](const Ref<KsExtendedSprite>& item) {
        if (!item) return 0;
        // The key is read by name through reflection and truncated to an int; a null entry counts
        // as 0.
        return platform::Reflect::getProperty(platform::Dynamic(item), sortIndex).toInt();
    };
    int a = key(item1);
    int b = key(item2);
    // Example with ASCENDING: keys 10 and 20 return -1, so 10 sorts first and 20 ends last and
    // wins.
    if (a < b) return sortOrder;
    if (a > b) return -sortOrder;
    return 0;
}

void KsMouseControl::destroy() {
    // Hands the current targets their release and drag end before the plugin goes, so the static
    // state does not keep them.
    clear();
    KsBasic::destroy();
}

void KsMouseControl::registerClass() {
    using C = KsMouseControl;
    platform::ClassInfo::define<C>("kestrel.addons.plugin.KsMouseControl")
        .parent<KsBasic>()
        .staticField("ASCENDING", &C::ASCENDING)
        .staticField("DESCENDING", &C::DESCENDING)
        .staticField("sortIndex", &C::sortIndex)
        .staticField("sortOrder", &C::sortOrder)
        .staticField("isDragging", &C::isDragging)
        .staticField("dragTarget", &C::dragTarget)
        .staticField("clickTarget", &C::clickTarget)
        .staticField("speedX", &C::speedX)
        .staticField("speedY", &C::speedY)
        .staticField("mouseZone", &C::mouseZone)
        .staticField("linkToDeadZone", &C::linkToDeadZone)
        .staticField("_clickCoords", &C::_clickCoords)
        .staticField("_hasClickTarget", &C::_hasClickTarget)
        .staticField("_oldX", &C::_oldX)
        .staticField("_oldY", &C::_oldY)
        .staticMethod("addToStack", &C::addToStack)
        .staticMethod("clear", &C::clear)
        .method("releaseMouse", &C::releaseMouse)
        .method("assignClickedSprite", &C::assignClickedSprite)
        .method("sortHandler", &C::sortHandler)
        .method("update", &C::update)
        .method("destroy", &C::destroy);
}

}  // namespace kestrel
