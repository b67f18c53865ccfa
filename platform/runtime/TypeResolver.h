#pragma once

#include <string>

namespace platform {

class ClassInfo;
class EnumInfo;

// Turns the class and enumeration names found in serialized text into runtime types.
//
// Both operations answer null for a name they do not know. `registry()` knows every class and
// enumeration the runtime has registered; `none()` knows no names at all, so text read with it
// can never make the program create an instance of a class or an enumeration value: use it for
// anything that comes from outside the program (files, the network).
class TypeResolver {
public:
    virtual ~TypeResolver() = default;

    virtual const ClassInfo* resolveClass(const std::string& name) const = 0;
    virtual const EnumInfo* resolveEnum(const std::string& name) const = 0;

    static const TypeResolver& registry();
    static const TypeResolver& none();
};

}  // namespace platform
