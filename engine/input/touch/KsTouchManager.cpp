/*
 * Stage touch events drive a pool of KsTouch objects. A begin finds the active touch by point ID,
 * or else takes the last inactive one or a new one, adds it to list and to the ID map, then
 * presses it. A move repositions the touch and an end releases its input. update, run each frame,
 * walks list from its end. It retires touches whose input is RELEASED into _inactiveTouches and
 * updates the others. list and _touchesCache hold the same active touches. destroy stops listening
 * and destroys every touch; restore only listens again.
 */
#include "engine/input/touch/KsTouchManager.h"

#include "engine/input/KsInput.h"
#include "engine/input/StageListener.h"
#include "engine/input/touch/KsTouch.h"
#include "platform/backend/Application.h"
#include "platform/backend/Multitouch.h"
#include "platform/display/list/Stage.h"
#include "platform/display/list/TouchEvent.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::EventListener;
using platform::Ref;
using S = KsInputState;

// Stays 0 until a manager is constructed.
int KsTouchManager::maxTouchPoints = 0;

namespace {

struct TouchPlace {
    int id;
    int x;
    int y;
};

// The touch point and its stage position in whole pixels, or nothing for another event.
std::optional<TouchPlace> placeOf(platform::Event* event) {
    // Any event that is not a TouchEvent gives nothing, and every handler then returns at once.
    auto* touch = dynamic_cast<platform::TouchEvent*>(event);
    if (!touch) return std::nullopt;
    return TouchPlace{touch->touchPointID, platform::toInt(touch->stageX),
                      platform::toInt(touch->stageY)};
}

}  // namespace

KsTouchManager::KsTouchManager() {
    // Touch point mode is chosen so that input arrives as TouchEvents carrying a touch point ID,
    // which the map is keyed by.
    maxTouchPoints = platform::Multitouch::get_maxTouchPoints();
    platform::Multitouch::set_inputMode(platform::MultitouchInputMode::TOUCH_POINT);
    _stage = platform::Application::stage();
    listen(true);
}

KsTouchManager::~KsTouchManager() = default;

void KsTouchManager::listen(bool on) {
    // The same three listeners are added when on is true and removed when it is false, so the
    // constructor and destroy use one code path.
    auto apply = [&](const char* type, const EventListener& listener) {
        setStageListener(_stage, type, listener, on);
    };
    apply(platform::TouchEvent::TOUCH_BEGIN,
          EventListener::bindWeak(this, &KsTouchManager::handleTouchBegin));
    apply(platform::TouchEvent::TOUCH_END,
          EventListener::bindWeak(this, &KsTouchManager::handleTouchEnd));
    apply(platform::TouchEvent::TOUCH_MOVE,
          EventListener::bindWeak(this, &KsTouchManager::handleTouchMove));
}

Ref<KsTouch> KsTouchManager::getByID(int touchPointID) const {
    // Only active touches are in the map; retiring and reset remove them.
    auto found = _touchesCache.find(touchPointID);
    return found == _touchesCache.end() ? nullptr : found->second;
}

// The front of list is the earliest begun of the active touches.
Ref<KsTouch> KsTouchManager::getFirst() const { return list.empty() ? nullptr : list.front(); }

void KsTouchManager::destroy() {
    // Stop listening too, so that events after the end find no half-torn manager.
    listen(false);
    // The flag makes handleTouchBegin ignore later events and lets restore act.
    _destroyed = true;
    for (const auto& touch : list) touch->destroy();
    list.clear();
    for (const auto& touch : _inactiveTouches) touch->destroy();
    _inactiveTouches.clear();
    // All three containers end empty, so restore starts with no touch at all.
    _touchesCache.clear();
}

void KsTouchManager::restore() {
    // A restore without a destroy does nothing, so the listeners are never added twice.
    if (!_destroyed) return;
    _destroyed = false;
    listen(true);
}

KsTouchManager::Touches KsTouchManager::touchesInState(int state, Touches* touches) const {
    Touches found;
    for (const auto& touch : list) {
        // The match is on exact equality with current, and touches with null input are skipped.
        if (touch->input && touch->input->current == state) found.push_back(touch);
    }
    // The caller's list is replaced by a copy of the result.
    if (touches) *touches = found;
    return found;
}

KsTouchManager::Touches KsTouchManager::justStarted(Touches* touches) const {
    return touchesInState(S::JUST_PRESSED, touches);
}

KsTouchManager::Touches KsTouchManager::justReleased(Touches* touches) const {
    return touchesInState(S::JUST_RELEASED, touches);
}

void KsTouchManager::reset() {
    // Every active touch is reset and moved to the inactive list in list order, so the last active
    // touch is the first one reused.
    _touchesCache.clear();
    for (const auto& touch : list) {
        if (touch->input) touch->input->reset();
        _inactiveTouches.push_back(touch);
    }
    list.clear();
}

void KsTouchManager::handleTouchBegin(platform::Event* event) {
    auto place = placeOf(event);
    // Only begin needs the destroyed check: end and move look up the map, which destroy emptied.
    if (!place || _destroyed) return;
    Ref<KsTouch> touch = getByID(place->id);
    // A begin for an ID that is still active reuses that touch and only moves it.
    if (touch) {
        touch->setXY(place->x, place->y);
    } else {
        touch = recycle(place->x, place->y, place->id);
    }
    if (touch->input) touch->input->press();
}

void KsTouchManager::handleTouchEnd(platform::Event* event) {
    auto place = placeOf(event);
    if (!place) return;
    Ref<KsTouch> touch = getByID(place->id);
    // An end for an unknown ID is ignored.
    if (touch && touch->input) touch->input->release_();
}

void KsTouchManager::handleTouchMove(platform::Event* event) {
    auto place = placeOf(event);
    if (!place) return;
    if (Ref<KsTouch> touch = getByID(place->id)) touch->setXY(place->x, place->y);
}

Ref<KsTouch> KsTouchManager::add(const Ref<KsTouch>& touch) {
    list.push_back(touch);
    // Keyed by the ID the input now carries. A second touch with the same ID replaces the map
    // entry, while both stay in list.
    _touchesCache[touch->get_touchPointID()] = touch;
    return touch;
}

Ref<KsTouch> KsTouchManager::recycle(int x, int y, int touchPointID) {
    // Example: with inactive [A, B], B is popped, recycled and added to the end of list.
    if (_inactiveTouches.empty()) return add(platform::make<KsTouch>(x, y, touchPointID));
    Ref<KsTouch> touch = _inactiveTouches.back();
    _inactiveTouches.pop_back();
    touch->recycle(x, y, touchPointID);
    return add(touch);
}

void KsTouchManager::update() {
    // Downwards, so that retiring a touch keeps the indexes still to visit valid.
    for (std::size_t i = list.size(); i-- > 0;) {
        Ref<KsTouch> touch = list[i];
        if (touch->input && touch->input->current == S::RELEASED) {
            // The input is reset before the touch goes inactive, and the ID is removed from the
            // map before it can be reused.
            touch->input->reset();
            _touchesCache.erase(touch->get_touchPointID());
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            _inactiveTouches.push_back(touch);
        } else {
            // Touches not yet RELEASED get their update, which records press data or pushes the
            // release swipe.
            touch->update();
        }
    }
}

void KsTouchManager::onFocus() {}

// Losing focus retires every active touch at once; regaining focus does nothing.
void KsTouchManager::onFocusLost() { reset(); }

void KsTouchManager::registerClass() {
    using T = KsTouchManager;
    platform::ClassInfo::define<T>("kestrel.input.touch.KsTouchManager")
        .staticField("maxTouchPoints", &T::maxTouchPoints)
        .field("list", &T::list)
        .field("_inactiveTouches", &T::_inactiveTouches)
        .method("getByID", &T::getByID)
        .method("getFirst", &T::getFirst)
        .method("destroy", &T::destroy)
        .method("justStarted",
                [](T& manager, const std::vector<platform::Dynamic>&) {
                    // The script method ignores its arguments and always returns a new list.
                    return platform::Convert<T::Touches>::to(manager.justStarted());
                })
        .method("justReleased",
                [](T& manager, const std::vector<platform::Dynamic>&) {
                    return platform::Convert<T::Touches>::to(manager.justReleased());
                })
        .method("reset", &T::reset)
        .method("handleTouchBegin", &T::handleTouchBegin)
        .method("handleTouchEnd", &T::handleTouchEnd)
        .method("handleTouchMove", &T::handleTouchMove)
        .method("add", &T::add)
        .method("recycle", &T::recycle)
        .method("update", &T::update)
        .method("onFocus", &T::onFocus)
        .method("onFocusLost", &T::onFocusLost);
}

}  // namespace kestrel
