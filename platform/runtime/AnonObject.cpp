#include "platform/runtime/AnonObject.h"

#include <cstddef>
#include <unordered_map>

#include "platform/runtime/KeyedHash.h"

namespace platform {

namespace {

// Up to this many fields, the constructor sets them one by one.
constexpr std::size_t FEW_FIELDS = 16;

}  // namespace

AnonObject::AnonObject(std::vector<Field> fields) {
    // A repeated name keeps its first position and its last value, as set would give. Many
    // fields (an object read from a file) are matched through an index of their names: set
    // searches those before it, which would make the whole quadratic. The file chooses the
    // names, so the index hashes them with the keyed hash.
    if (fields.size() <= FEW_FIELDS) {
        for (auto& [name, value] : fields) set(name, std::move(value));
        return;
    }
    _fields.reserve(fields.size());  // so that the names the index views never move
    std::unordered_map<std::string_view, std::size_t, KeyedHash> positions;
    for (auto& [name, value] : fields) {
        if (auto known = positions.find(name); known != positions.end()) {
            _fields[known->second].second = std::move(value);
            continue;
        }
        _fields.emplace_back(std::move(name), std::move(value));
        positions.emplace(_fields.back().first, _fields.size() - 1);
    }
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
