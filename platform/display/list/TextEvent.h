#pragma once

#include "platform/display/list/Event.h"

namespace platform {

// Text typed by the user ("textInput", UTF-8), delivered to the object with keyboard focus.
class TextEvent : public Event {
public:
    static constexpr const char* TEXT_INPUT = "textInput";
    static constexpr const char* LINK = "link";

    explicit TextEvent(std::string type, bool bubbles = true, bool cancelable = false,
                       std::string text = "")
        : Event(std::move(type), bubbles, cancelable), text(std::move(text)) {}

    std::string text;

    Ref<Event> clone() const override {
        return make<TextEvent>(get_type(), get_bubbles(), get_cancelable(), text);
    }
    std::string toString() const override {
        return describe("TextEvent") + " text=\"" + text + "\"]";
    }
};

}  // namespace platform
