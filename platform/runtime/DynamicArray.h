#pragma once

#include <string>

#include "platform/runtime/Array.h"
#include "platform/runtime/Dynamic.h"

namespace platform {

// The array behind a Dynamic of kind Array: shared by every Dynamic that holds it.
class DynamicArray : public Object {
public:
    DynamicArray() = default;
    explicit DynamicArray(Array<Dynamic> items) : items(std::move(items)) {}

    // Elements in brackets, separated by ",".
    std::string toString() const override;

    Array<Dynamic> items;
};

}  // namespace platform
