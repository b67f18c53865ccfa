/*
 * Out-of-line members of the linked list: removal at the front, removal of the first match, and
 * text between braces.
 */
#include "platform/runtime/List.h"

namespace platform {

Dynamic List::pop() {
    if (_items.empty()) return Dynamic();
    Dynamic item = std::move(_items.front());
    _items.pop_front();
    return item;
}

bool List::remove(const Dynamic& item) {
    for (auto it = _items.begin(); it != _items.end(); ++it) {
        // Only the first equal item is removed; later duplicates stay.
        if (*it == item) {
            _items.erase(it);
            return true;
        }
    }
    return false;
}

std::string List::toString() const {
    std::string text = "{";
    for (auto it = _items.begin(); it != _items.end(); ++it) {
        // Every item but the first is preceded by ", ".
        if (it != _items.begin()) text += ", ";
        text += it->toString();
    }
    return text + "}";
}

}  // namespace platform
