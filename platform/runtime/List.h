#pragma once

#include <list>
#include <string>

#include "platform/runtime/Dynamic.h"

namespace platform {

// The runtime's linked list of Dynamic values: constant-time adds at both ends and removal
// of the first matching item.
class List : public Object {
public:
    List() = default;

    // Appends at the end.
    void add(Dynamic item) { _items.push_back(std::move(item)); }
    // Inserts at the front.
    void push(Dynamic item) { _items.push_front(std::move(item)); }
    // Removes and returns the first item; null when empty.
    Dynamic pop();
    Dynamic first() const { return _items.empty() ? Dynamic() : _items.front(); }
    Dynamic last() const { return _items.empty() ? Dynamic() : _items.back(); }
    // Removes the first item equal to `item` by the runtime's equality; false when none is.
    bool remove(const Dynamic& item);
    void clear() { _items.clear(); }

    int get_length() const { return static_cast<int>(_items.size()); }
    bool isEmpty() const { return _items.empty(); }

    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

    // "{a, b, c}".
    std::string toString() const override;

private:
    std::list<Dynamic> _items;
};

}  // namespace platform
