#include "platform/backend/InputPacer.h"

#include <utility>

namespace platform {

bool InputPacer::mustWait(const std::optional<Pressable>& change) const {
    return change && _changedThisFrame.count(*change) > 0;
}

void InputPacer::deliver(const std::optional<Pressable>& change, const Delivery& deliver) {
    if (change) _changedThisFrame.insert(*change);
    deliver();
}

void InputPacer::change(const Pressable& what, Delivery deliver) {
    if (holding() || mustWait(what)) {
        _held.push_back({what, std::move(deliver)});
        return;
    }
    this->deliver(what, deliver);
}

void InputPacer::other(Delivery deliver) {
    if (holding()) {
        _held.push_back({std::nullopt, std::move(deliver)});
        return;
    }
    deliver();
}

void InputPacer::frameRan() {
    _changedThisFrame.clear();
    while (holding() && !mustWait(_held.front().change)) {
        // Taken off the queue first: a listener may bring more input.
        Held next = std::move(_held.front());
        _held.pop_front();
        deliver(next.change, next.deliver);
    }
}

}  // namespace platform
