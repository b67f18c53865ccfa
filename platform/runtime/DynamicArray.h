#pragma once

#include <string>

#include "platform/runtime/Array.h"
#include "platform/runtime/Dynamic.h"

namespace platform {

// The array behind a Dynamic of kind Array: shared by every Dynamic that holds it.
//
// Access by element (Dynamic's length, at, setAt, push, and the text form) goes through the
// virtual functions below, so a subclass may show storage kept elsewhere as an array that is
// changed through it (a tilemap's cells); such a view leaves `items` empty. Code that works on
// `items` directly (the serializers, the engine's array utilities) sees plain arrays only.
class DynamicArray : public Object {
public:
    DynamicArray() = default;
    explicit DynamicArray(Array<Dynamic> items) : items(std::move(items)) {}

    // Elements in brackets, separated by ",".
    std::string toString() const override;

    virtual int size() const { return items.length(); }
    // Null outside the array.
    virtual Dynamic get(int index) const { return items.get(index); }
    // Past the end extends the array; a negative index is ignored.
    virtual void set(int index, Dynamic value) { items.set(index, std::move(value)); }
    virtual void push(Dynamic value) { items.push(std::move(value)); }

    Array<Dynamic> items;
};

}  // namespace platform
