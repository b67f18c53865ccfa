/*
 * Keeps one process-wide registry of enumerations: each EnumInfo is owned by name in an ordered
 * map, and a second map points C++ types at entries of the first. An EnumInfo builds one shared
 * value ahead of time for each constructor without arguments. create turns a constructor name into
 * an index, and createByIndex checks that index and the argument count before it returns the
 * shared value or a new EnumValue.
 */
#include "platform/runtime/EnumInfo.h"

#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/runtime/EnumValue.h"
#include "platform/runtime/Error.h"

namespace platform {

namespace {

// Built on first use, so registrations never depend on the order of static initialisation.
struct EnumRegistry {
    // std::less<> lets resolve look names up by string_view without building a std::string.
    std::map<std::string, std::unique_ptr<EnumInfo>, std::less<>> byName;
    // These pointers do not own anything; they point at EnumInfos owned by byName.
    std::unordered_map<std::type_index, const EnumInfo*> byType;
};

EnumRegistry& enumRegistry() {
    static EnumRegistry instance;
    return instance;
}

}  // namespace

EnumInfo& EnumInfo::define(std::string dottedName, std::vector<Constructor> constructors) {
    auto& byName = enumRegistry().byName;
    auto it = byName.find(dottedName);
    // A repeated name returns the first registration, and the constructors passed now are dropped,
    // even when they differ.
    if (it != byName.end()) return *it->second;
    // dottedName is copied into the info here and only then moved into the map key, so both get
    // the name.
    auto info = std::make_unique<EnumInfo>(dottedName, std::move(constructors));
    return *byName.emplace(std::move(dottedName), std::move(info)).first->second;
}

EnumInfo& EnumInfo::definePlain(std::string dottedName, const std::vector<std::string>& names) {
    std::vector<Constructor> constructors;
    for (const auto& name : names) constructors.push_back({name, 0});
    return define(std::move(dottedName), std::move(constructors));
}

const EnumInfo* EnumInfo::resolve(std::string_view dottedName) {
    auto& byName = enumRegistry().byName;
    auto it = byName.find(dottedName);
    return it == byName.end() ? nullptr : it->second.get();
}

const EnumInfo* EnumInfo::forType(const std::type_info& type) {
    auto& byType = enumRegistry().byType;
    auto it = byType.find(std::type_index(type));
    return it == byType.end() ? nullptr : it->second;
}

void EnumInfo::bindType(const std::type_info& type, const EnumInfo& info) {
    // Binding a type again replaces its earlier entry.
    enumRegistry().byType[std::type_index(type)] = &info;
}

EnumInfo::EnumInfo(std::string dottedName, std::vector<Constructor> constructors)
    : _name(std::move(dottedName)), _constructors(std::move(constructors)) {
    _shared.resize(_constructors.size());
    for (std::size_t i = 0; i < _constructors.size(); ++i)
        if (_constructors[i].argCount == 0)
            _shared[i] = make<EnumValue>(this, static_cast<int>(i), std::vector<Dynamic>{});
}

EnumInfo::~EnumInfo() = default;

std::string EnumInfo::shortName() const {
    auto dot = _name.rfind('.');
    // "game.Color" gives "Color"; a name without a dot is returned whole.
    return dot == std::string::npos ? _name : _name.substr(dot + 1);
}

int EnumInfo::indexOf(std::string_view constructorName) const {
    for (std::size_t i = 0; i < _constructors.size(); ++i)
        if (_constructors[i].name == constructorName) return static_cast<int>(i);
    return -1;
}

Ref<EnumValue> EnumInfo::create(std::string_view constructorName,
                                const std::vector<Dynamic>& args) const {
    int index = indexOf(constructorName);
    if (index < 0) throw Error("Invalid constructor");
    return createByIndex(index, args);
}

Ref<EnumValue> EnumInfo::createByIndex(int index, const std::vector<Dynamic>& args) const {
    if (index < 0 || index >= static_cast<int>(_constructors.size()))
        throw Error("Unknown enum index " + _name + "@" + std::to_string(index));
    // The count is checked before the shared value is used, so a constructor without arguments
    // that is given one fails.
    if (static_cast<int>(args.size()) != _constructors[static_cast<std::size_t>(index)].argCount)
        throw Error("Invalid Arg Count");
    if (auto shared = _shared[static_cast<std::size_t>(index)]) return shared;
    return make<EnumValue>(this, index, args);
}

Ref<EnumValue> EnumInfo::value(int index) const {
    // Unlike createByIndex, a bad index gives null instead of throwing.
    if (index < 0 || index >= static_cast<int>(_shared.size())) return nullptr;
    return _shared[static_cast<std::size_t>(index)];
}

}  // namespace platform
