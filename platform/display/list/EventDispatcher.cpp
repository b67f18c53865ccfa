/*
 * Stores listeners per event type in priority order and runs the three-phase dispatch.
 * dispatchEvent builds the target's ancestor chain through eventParent, propagate walks it phase
 * by phase, and invokeListeners runs one object's listeners from a snapshot of its list. Entries
 * are shared between list and snapshots, so a removal flags them and a running dispatch skips
 * them.
 */
#include "platform/display/list/EventDispatcher.h"

#include <algorithm>

#include "platform/display/list/EventPhase.h"
#include "platform/runtime/ClassBuilder.h"

namespace platform {

void EventDispatcher::addEventListener(const std::string& type, const EventListener& listener,
                                       bool useCapture, int priority, bool) {
    if (!listener) return;
    ListenerList& list = _listeners[type];
    // A duplicate is found by callback and phase only; its first priority stands.
    for (const auto& entry : list)
        if (entry->useCapture == useCapture && entry->callback == listener) return;
    // Insert after every listener of the same or higher priority: order of adding wins ties.
    auto at = std::find_if(list.begin(), list.end(),
                           [priority](const auto& entry) { return entry->priority < priority; });
    list.insert(at, std::make_shared<Listener>(Listener{listener, useCapture, priority}));
    listenersChanged(type);
}

void EventDispatcher::removeEventListener(const std::string& type, const EventListener& listener,
                                          bool useCapture) {
    auto found = _listeners.find(type);
    if (found == _listeners.end()) return;
    ListenerList& list = found->second;
    auto at = std::find_if(list.begin(), list.end(), [&](const auto& entry) {
        return entry->useCapture == useCapture && entry->callback == listener;
    });
    if (at == list.end()) return;
    (*at)->removed = true;  // a dispatch in progress holds its own copy of the list
    list.erase(at);
    // Empty types are dropped so hasEventListener reads false for them.
    if (list.empty()) _listeners.erase(found);
    listenersChanged(type);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto found = _listeners.find(type);
    return found != _listeners.end() && !found->second.empty();
}

bool EventDispatcher::willTrigger(const std::string& type) const {
    for (const EventDispatcher* d = this; d; d = d->eventParent())
        if (d->hasEventListener(type)) return true;
    return false;
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<std::string> types;
    for (auto& [type, list] : _listeners) {
        // Flagged before clearing so dispatches already running skip them.
        for (auto& entry : list) entry->removed = true;
        types.push_back(type);
    }
    _listeners.clear();
    // Types are gathered first so each notification sees the map already empty.
    for (const auto& type : types) listenersChanged(type);
}

bool EventDispatcher::dispatchEvent(const Ref<Event>& original) {
    if (!original) return true;
    // An event that was already dispatched has a target; it is cloned, and only fields its clone
    // copies survive.
    Ref<Event> event = original->_target ? original->clone() : original;
    Ref<EventDispatcher> self(this);  // a listener may drop the last outside reference
    event->_target = self;
    std::vector<Ref<EventDispatcher>> chain{self};
    // The route is fixed before any listener runs, so reparenting during dispatch does not change
    // it.
    for (EventDispatcher* up = eventParent(); up; up = up->eventParent()) chain.emplace_back(up);
    propagate(*event, chain);
    // The current target is cleared after dispatch; the target stays.
    event->_currentTarget = nullptr;
    return !event->_defaultPrevented;
}

// chain[0] is the target, the rest its ancestors from the parent up.
void EventDispatcher::propagate(Event& event, const std::vector<Ref<EventDispatcher>>& chain) {
    event._eventPhase = EventPhase::CAPTURING_PHASE;
    // Capture runs from the last element down to index 1, never on the target. For [target,
    // parent, stage]: capture stage, parent; then target; bubbling parent, stage.
    for (size_t i = chain.size(); i-- > 1 && !event._stopped;)
        chain[i]->invokeListeners(event, true);
    if (event._stopped) return;
    event._eventPhase = EventPhase::AT_TARGET;
    chain[0]->invokeListeners(event, false);
    if (!event._bubbles) return;
    event._eventPhase = EventPhase::BUBBLING_PHASE;
    for (size_t i = 1; i < chain.size() && !event._stopped; ++i)
        chain[i]->invokeListeners(event, false);
}

void EventDispatcher::invokeListeners(Event& event, bool capture) {
    auto found = _listeners.find(event._type);
    if (found == _listeners.end()) return;
    // Added listeners are not in the copy; removed ones are skipped through their shared flag.
    const ListenerList snapshot = found->second;  // listeners may add or remove listeners
    event._currentTarget = Ref<EventDispatcher>(this);
    for (const auto& entry : snapshot) {
        if (entry->removed || entry->useCapture != capture) continue;
        entry->callback(&event);
        // The immediate stop also sets the ordinary one, so later objects are skipped too.
        if (event._stoppedImmediately) break;
    }
}

void EventDispatcher::registerClass() {
    ClassInfo::define<EventDispatcher>("platform.events.EventDispatcher");
}

}  // namespace platform
