#pragma once

#include "platform/display/list/Event.h"
#include "platform/display/list/KeyLocation.h"

namespace platform {

// A key going down or up. `keyCode` is the key's code in the classic browser numbering
// (A-Z 65-90, digits 48-57, numeric pad 96-105, F1 112, Escape 27, arrows 37-40, ...);
// `charCode` is the character the key types with the current modifiers, or 0.
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    explicit KeyboardEvent(std::string type, bool bubbles = true, bool cancelable = false,
                           int charCode = 0, int keyCode = 0,
                           int keyLocation = KeyLocation::STANDARD, bool ctrlKey = false,
                           bool altKey = false, bool shiftKey = false)
        : Event(std::move(type), bubbles, cancelable),
          charCode(charCode),
          keyCode(keyCode),
          keyLocation(keyLocation),
          ctrlKey(ctrlKey),
          altKey(altKey),
          shiftKey(shiftKey) {}

    int charCode;
    int keyCode;
    int keyLocation;
    bool ctrlKey, altKey, shiftKey;

    Ref<Event> clone() const override;
    std::string toString() const override;
};

}  // namespace platform
