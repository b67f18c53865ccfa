#pragma once

#include <string>

#include "platform/runtime/Ref.h"

namespace platform {

class EventDispatcher;

// Something that happened, delivered by an EventDispatcher to the listeners of its type.
//
// The target and current target are filled in by the dispatch; a listener can stop the
// event from travelling further (stopPropagation), also from reaching the remaining
// listeners of the current object (stopImmediatePropagation), or mark its default action
// as prevented when the event is cancelable.
class Event : public Object {
public:
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* EXIT_FRAME = "exitFrame";
    static constexpr const char* MOUSE_LEAVE = "mouseLeave";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* RENDER = "render";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";
    static constexpr const char* ID3 = "id3";
    static constexpr const char* FULLSCREEN = "fullScreen";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
    ~Event() override;

    const std::string& get_type() const { return _type; }
    bool get_bubbles() const { return _bubbles; }
    bool get_cancelable() const { return _cancelable; }
    int get_eventPhase() const { return _eventPhase; }
    const Ref<EventDispatcher>& get_target() const { return _target; }
    const Ref<EventDispatcher>& get_currentTarget() const { return _currentTarget; }

    void stopPropagation() { _stopped = true; }
    void stopImmediatePropagation() { _stopped = _stoppedImmediately = true; }
    void preventDefault() {
        if (_cancelable) _defaultPrevented = true;
    }
    bool isDefaultPrevented() const { return _defaultPrevented; }

    // A fresh, undispatched copy of this event (subclasses copy their own fields).
    virtual Ref<Event> clone() const;

    // This event seen as one of its subclasses, or null when it is not one.
    template <typename E>
    E* as() {
        return dynamic_cast<E*>(this);
    }

    std::string toString() const override;

protected:
    // The common part of toString: "[Event type=... bubbles=... cancelable=...".
    std::string describe(const char* className) const;

private:
    friend class EventDispatcher;

    std::string _type;
    bool _bubbles;
    bool _cancelable;
    int _eventPhase = 0;
    bool _stopped = false;
    bool _stoppedImmediately = false;
    bool _defaultPrevented = false;
    Ref<EventDispatcher> _target;
    Ref<EventDispatcher> _currentTarget;
};

}  // namespace platform
