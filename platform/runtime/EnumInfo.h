#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/runtime/Dynamic.h"

namespace platform {

class EnumValue;

// An enumeration known to the runtime: its dotted name and its constructors, each with a
// number of arguments. Values are made by constructor name or index; a constructor without
// arguments always gives the same shared value, so such values compare by identity.
class EnumInfo {
public:
    struct Constructor {
        std::string name;
        int argCount = 0;
    };

    EnumInfo(std::string dottedName, std::vector<Constructor> constructors);

    // Registers an enumeration under its dotted name. Registering a name again keeps the
    // first registration (its values stay valid) and returns it.
    static EnumInfo& define(std::string dottedName, std::vector<Constructor> constructors);
    // An enumeration whose constructors take no arguments.
    static EnumInfo& definePlain(std::string dottedName, const std::vector<std::string>& names);
    // The same, bound to a C++ enumeration whose values are the constructor indices 0..n-1,
    // so by-name access turns values of E into this enumeration's values and back.
    template <typename E>
    static EnumInfo& definePlain(std::string dottedName, const std::vector<std::string>& names) {
        static_assert(std::is_enum_v<E>);
        EnumInfo& info = definePlain(std::move(dottedName), names);
        bindType(typeid(E), info);
        return info;
    }
    // The enumeration with this dotted name, or null.
    static const EnumInfo* resolve(std::string_view dottedName);
    // The enumeration bound to this C++ type, or null.
    static const EnumInfo* forType(const std::type_info& type);
    static void bindType(const std::type_info& type, const EnumInfo& info);
    EnumInfo(const EnumInfo&) = delete;
    EnumInfo& operator=(const EnumInfo&) = delete;
    ~EnumInfo();

    const std::string& name() const noexcept { return _name; }
    // The name after the last dot.
    std::string shortName() const;
    const std::vector<Constructor>& constructors() const noexcept { return _constructors; }
    // The constructor's index, or -1.
    int indexOf(std::string_view constructorName) const;

    // Values print as "Short.NAME" instead of "NAME" (for enumerations that show their type).
    EnumInfo& qualifiedText(bool on = true) {
        _qualifiedText = on;
        return *this;
    }
    bool hasQualifiedText() const noexcept { return _qualifiedText; }

    // Unknown names fail with "Invalid constructor", a wrong argument count with "Invalid Arg
    // Count".
    Ref<EnumValue> create(std::string_view constructorName,
                          const std::vector<Dynamic>& args = {}) const;
    // An index outside the constructors fails with "Unknown enum index <name>@<index>".
    Ref<EnumValue> createByIndex(int index, const std::vector<Dynamic>& args = {}) const;
    // The shared value of a constructor without arguments, by index (null when there is none).
    Ref<EnumValue> value(int index) const;

private:
    std::string _name;
    std::vector<Constructor> _constructors;
    std::vector<Ref<EnumValue>> _shared;  // one per constructor; null for those with arguments
    bool _qualifiedText = false;
};

}  // namespace platform
