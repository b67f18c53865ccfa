/*
 * The base event: construction, copying and its bracketed text form.
 */
#include "platform/display/list/Event.h"

#include "platform/display/list/EventDispatcher.h"

namespace platform {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : _type(std::move(type)), _bubbles(bubbles), _cancelable(cancelable) {}

Event::~Event() = default;

// Copies only type, bubbles and cancelable; phase, targets and stop flags start fresh.
Ref<Event> Event::clone() const { return make<Event>(_type, _bubbles, _cancelable); }

// The closing bracket is left to the caller.
std::string Event::describe(const char* className) const {
    return std::string("[") + className + " type=\"" + _type +
           "\" bubbles=" + (_bubbles ? "true" : "false") +
           " cancelable=" + (_cancelable ? "true" : "false");
}

std::string Event::toString() const { return describe("Event") + "]"; }

}  // namespace platform
