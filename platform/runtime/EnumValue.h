#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Dynamic.h"

namespace platform {

class EnumInfo;

// One value of an enumeration: its constructor (by index) and that constructor's arguments.
// Made only through EnumInfo.
class EnumValue : public Object {
public:
    EnumValue(const EnumInfo* info, int index, std::vector<Dynamic> params)
        : _info(info), _index(index), _params(std::move(params)) {}

    const EnumInfo* enumInfo() const noexcept { return _info; }
    int index() const noexcept { return _index; }
    const std::string& name() const;
    const std::vector<Dynamic>& params() const noexcept { return _params; }

    // Same enumeration, same constructor and equal arguments (enumeration arguments compared
    // the same way); the identity comparison of Dynamic is the stricter one.
    bool equals(const EnumValue& other) const;

    // "NAME" or "NAME(arg,arg)"; with the enumeration's qualified text, "Short.NAME".
    std::string toString() const override;

private:
    const EnumInfo* _info;
    int _index;
    std::vector<Dynamic> _params;
};

}  // namespace platform
