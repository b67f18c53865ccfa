#pragma once

#include "platform/display/list/Event.h"
#include "platform/display/list/InteractiveObject.h"

namespace platform {

// Keyboard focus moving between objects. The stage also receives "focusIn" and "focusOut"
// when the window gains or loses the input focus (then relatedObject is null).
class FocusEvent : public Event {
public:
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";
    static constexpr const char* KEY_FOCUS_CHANGE = "keyFocusChange";
    static constexpr const char* MOUSE_FOCUS_CHANGE = "mouseFocusChange";

    explicit FocusEvent(std::string type, bool bubbles = true, bool cancelable = false,
                        Ref<InteractiveObject> relatedObject = nullptr);

    // The object losing focus for "focusIn", the one gaining it for "focusOut".
    Ref<InteractiveObject> relatedObject;

    Ref<Event> clone() const override;
    std::string toString() const override;
};

}  // namespace platform
