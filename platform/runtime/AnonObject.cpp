#include "platform/runtime/AnonObject.h"

namespace platform {

AnonObject::AnonObject(std::vector<Field> fields) {
    // Through set, so that a repeated name keeps its first position and its last value.
    for (auto& [name, value] : fields) set(name, std::move(value));
}

const Dynamic* AnonObject::find(std::string_view name) const {
    for (const auto& field : _fields)
        if (field.first == name) return &field.second;
    return nullptr;
}

Dynamic AnonObject::get(std::string_view name) const {
    const Dynamic* value = find(name);
    return value ? *value : Dynamic();
}

void AnonObject::set(std::string_view name, Dynamic value) {
    if (auto* existing = const_cast<Dynamic*>(find(name))) {
        *existing = std::move(value);
        return;
    }
    _fields.emplace_back(std::string(name), std::move(value));
}

bool AnonObject::remove(std::string_view name) {
    for (auto it = _fields.begin(); it != _fields.end(); ++it) {
        if (it->first == name) {
            _fields.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<std::string> AnonObject::names() const {
    std::vector<std::string> result;
    result.reserve(_fields.size());
    for (const auto& field : _fields) result.push_back(field.first);
    return result;
}

std::string AnonObject::toString() const {
    if (_fields.empty()) return "{}";
    std::string text = "{ ";
    for (std::size_t i = 0; i < _fields.size(); ++i) {
        if (i > 0) text += ", ";
        text += _fields[i].first + " : " + _fields[i].second.toString();
    }
    return text + " }";
}

}  // namespace platform
