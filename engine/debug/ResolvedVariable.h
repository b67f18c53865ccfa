#pragma once

#include <string>

#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"

namespace kestrel {

// Where a dotted path ends: the value that holds its last part, and that part's name.
class ResolvedVariable : public platform::Object {
public:
    ResolvedVariable() = default;
    ResolvedVariable(platform::Dynamic object, std::string variableName)
        : object(std::move(object)), variableName(std::move(variableName)) {}

    static void registerClass();

    platform::Dynamic object;
    std::string variableName;
};

}  // namespace kestrel
