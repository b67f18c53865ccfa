#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Dynamic.h"

namespace platform {

// By-name access to the members of any value, as the console, the watch window, the tracker,
// value tweens and the serializer use it.
//
// The target may be a class instance (its registered members), a class (its statics), an
// anonymous object (its fields), an array or a text ("length"). Reading a name the target
// does not have, or reading from null, gives null; a method reads as a function bound to the
// target. Writes report whether anything was written.
class Reflect {
public:
    // Reads with property semantics: a property's getter runs.
    static Dynamic getProperty(const Dynamic& target, std::string_view name);
    // Reads as a plain field: a property with a storage field reads that field; one without
    // reads through its getter.
    static Dynamic field(const Dynamic& target, std::string_view name);
    // Writes with property semantics: a property's setter runs; the value is converted to
    // the member's type. Missing and read-only names change nothing and give false.
    static bool setProperty(const Dynamic& target, std::string_view name, const Dynamic& value);
    // Writes as a plain field (a property's storage field when it has one, else its setter).
    static bool setField(const Dynamic& target, std::string_view name, const Dynamic& value);

    static bool hasField(const Dynamic& target, std::string_view name);
    // The names readable on the target: an instance's fields, properties and methods (own and
    // inherited), a class's statics, an anonymous object's fields in order.
    static std::vector<std::string> fields(const Dynamic& target);

    // Calls a method of the target by name with a list of arguments; missing arguments arrive
    // as null, extra ones are ignored. Not a method of the target: the invalid-cast error.
    static Dynamic callMethod(const Dynamic& target, std::string_view name,
                              const std::vector<Dynamic>& args);
    // Calls a function value with a list of arguments.
    static Dynamic call(const Dynamic& function, const std::vector<Dynamic>& args);

    // True for values that have members by name: instances, classes, anonymous objects,
    // arrays and texts (not null, numbers, Bools, functions or enumeration values).
    static bool isObject(const Dynamic& value);

private:
    static Dynamic read(const Dynamic& target, std::string_view name, bool plain);
    static bool write(const Dynamic& target, std::string_view name, const Dynamic& value,
                      bool plain);
};

}  // namespace platform
