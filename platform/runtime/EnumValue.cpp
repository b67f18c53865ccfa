/*
 * Reads an enumeration value's constructor name from its EnumInfo, compares values structurally
 * and prints them.
 */
#include "platform/runtime/EnumValue.h"

#include "platform/runtime/EnumInfo.h"

namespace platform {

const std::string& EnumValue::name() const {
    return _info->constructors()[static_cast<std::size_t>(_index)].name;
}

bool EnumValue::equals(const EnumValue& other) const {
    // Different EnumInfo pointers never match, even with the same constructor index.
    if (_info != other._info || _index != other._index || _params.size() != other._params.size())
        return false;
    for (std::size_t i = 0; i < _params.size(); ++i) {
        EnumValue* a = _params[i].enumValue();
        EnumValue* b = other._params[i].enumValue();
        // Enumeration arguments are compared recursively; other arguments use Dynamic's ==.
        bool same = (a && b) ? a->equals(*b) : _params[i] == other._params[i];
        if (!same) return false;
    }
    return true;
}

std::string EnumValue::toString() const {
    // With qualified text, RED of "game.Color" prints "Color.RED", and RGB(1,2) prints
    // "Color.RGB(1,2)".
    std::string text = _info->hasQualifiedText() ? _info->shortName() + "." + name() : name();
    if (_params.empty()) return text;
    text += "(";
    for (std::size_t i = 0; i < _params.size(); ++i) {
        if (i > 0) text += ",";
        text += _params[i].toString();
    }
    return text + ")";
}

}  // namespace platform
