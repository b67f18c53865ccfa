#pragma once

#include <string>

#include "platform/display/list/Event.h"
#include "platform/display/list/EventDispatcher.h"  // Event holds Refs to dispatchers

namespace platform {

// A load that failed: the file is missing or unreadable, or the address is not a local one.
class IOErrorEvent : public Event {
public:
    static void registerClass();

    static constexpr const char* IO_ERROR = "ioError";

    explicit IOErrorEvent(std::string type, bool bubbles = false, bool cancelable = false,
                          std::string text = "", int id = 0)
        : Event(std::move(type), bubbles, cancelable), text(std::move(text)), errorID(id) {}

    Ref<Event> clone() const override;
    std::string toString() const override;

    std::string text;
    int errorID;
};

}  // namespace platform
