/*
 * Registers ResolvedVariable by name with both fields and a constructor defaulting to an empty
 * Dynamic and an empty name.
 */
#include "engine/debug/ResolvedVariable.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

void ResolvedVariable::registerClass() {
    using R = ResolvedVariable;
    platform::ClassInfo::define<R>("kestrel.system.debug.ResolvedVariable")
        .field("object", &R::object)
        .field("variableName", &R::variableName)
        .constructor<platform::Dynamic, std::string>({platform::Dynamic(), platform::Dynamic("")});
}

}  // namespace kestrel
