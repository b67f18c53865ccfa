#pragma once

#include <string>

#include "engine/debug/EmbeddedIcon.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

// What tells one debugger icon from another: the name it is registered by, the embedded
// picture it shows and its size (the square of the glyph shown when the picture is missing).
struct DebugIconSpec {
    const char* className;
    const char* resourceName;
    int size;
};

// A debugger icon: the embedded picture of SPEC, made by name with the four arguments of a
// bitmap (ignored: the picture decides). Each icon class is this template over its own spec,
// named and registered as before.
template <const DebugIconSpec& SPEC>
class DebugIcon : public EmbeddedIcon {
public:
    static constexpr const char* resourceName = SPEC.resourceName;

    explicit DebugIcon(int /*width*/ = 0, int /*height*/ = 0, bool /*transparent*/ = true,
                       int /*fillColor*/ = -1)
        : EmbeddedIcon(SPEC.resourceName, SPEC.size, SPEC.size) {}

    static void registerClass() {
        platform::ClassInfo::define<DebugIcon>(SPEC.className)
            .staticProperty("resourceName", [] { return std::string(SPEC.resourceName); })
            .template constructor<int, int, bool, int>({platform::Dynamic(0), platform::Dynamic(0),
                                                        platform::Dynamic(true),
                                                        platform::Dynamic(-1)});
    }
};

}  // namespace kestrel
