#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/list/Event.h"
#include "platform/runtime/Callback.h"

namespace platform {

// A listener receives the event being dispatched; handlers that need a subclass's fields
// (a KeyboardEvent's key code) read them through event->as<KeyboardEvent>(). Handlers that
// are also called directly by their owners may receive null.
using EventListener = Callback<void(Event*)>;

// Keeps listeners per event type and delivers events to them.
//
// Listeners run by descending priority, and in the order they were added within one priority.
// Adding a listener that is already registered for the same type and phase changes nothing.
// A listener removed during a dispatch is not called afterwards in that dispatch; one added
// during a dispatch is first called by the next one.
//
// Display objects take part in a three-phase dispatch: capture listeners of the ancestors
// from the root down, the target's own listeners, then, for bubbling events, the ancestors'
// ordinary listeners from the parent up. eventParent() supplies the chain.
class EventDispatcher : public Object {
public:
    // Makes the class known by name; run once by the boot.
    static void registerClass();

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // `useWeakReference` is accepted for call compatibility; whether the listener keeps its
    // object alive is decided when the callback is made (Callback::bind or bindWeak).
    void addEventListener(const std::string& type, const EventListener& listener,
                          bool useCapture = false, int priority = 0, bool useWeakReference = false);
    void removeEventListener(const std::string& type, const EventListener& listener,
                             bool useCapture = false);
    bool hasEventListener(const std::string& type) const;
    // True when this object or one of its ancestors listens to `type`.
    bool willTrigger(const std::string& type) const;
    // Delivers the event; false when a listener prevented its default action. An event that
    // was already dispatched is copied first, so listeners never see stale targets.
    virtual bool dispatchEvent(const Ref<Event>& event);
    // Drops every listener of every type (part of tearing an object down).
    void removeAllEventListeners();

protected:
    // The next object up the propagation chain (display objects: their parent).
    virtual EventDispatcher* eventParent() const { return nullptr; }
    // Called after a listener of `type` was added or removed.
    virtual void listenersChanged(const std::string& type) { (void)type; }

private:
    struct Listener {
        EventListener callback;
        bool useCapture;
        int priority;
        bool removed = false;
    };
    using ListenerList = std::vector<std::shared_ptr<Listener>>;

    // Runs this object's listeners for one phase; capture == true runs capture listeners.
    void invokeListeners(Event& event, bool capture);
    static void propagate(Event& event, const std::vector<Ref<EventDispatcher>>& chain);

    std::unordered_map<std::string, ListenerList> _listeners;
};

}  // namespace platform
