#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/Dynamic.h"

namespace platform {

// An anonymous object: named fields kept in the order they were first set.
class AnonObject : public Object {
public:
    using Field = std::pair<std::string, Dynamic>;

    AnonObject() = default;
    explicit AnonObject(std::vector<Field> fields);

    bool has(std::string_view name) const { return find(name) != nullptr; }
    // The field's value, or null when there is no such field.
    Dynamic get(std::string_view name) const;
    // Replaces the value in place, or appends a new field at the end.
    void set(std::string_view name, Dynamic value);
    // Removes the field; false when there was none.
    bool remove(std::string_view name);
    std::vector<std::string> names() const;
    const std::vector<Field>& fields() const noexcept { return _fields; }

    // "{ name : value, ... }" in field order.
    std::string toString() const override;

private:
    const Dynamic* find(std::string_view name) const;

    // Few fields each: a linear search beats a map and keeps the order for free.
    std::vector<Field> _fields;
};

}  // namespace platform
