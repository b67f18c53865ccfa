#pragma once

#include <string>
#include <string_view>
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

    // Unknown names fail with "Invalid constructor", a wrong argument count with "Invalid Arg Count".
    Ref<EnumValue> create(std::string_view constructorName, const std::vector<Dynamic>& args = {}) const;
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
