#pragma once

#include <string>

#include "engine/debug/EmbeddedIcon.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

// What tells one debugger icon from another: the name it is registered by, the embedded
// picture it shows and its size (the square of the glyph shown when the picture is missing).
struct DebugIconDescription {
    const char* className;
    const char* resourceName;
    int size;
};

// A debugger icon: the embedded picture of ICON, made by name with the four arguments of a
// bitmap (ignored: the picture decides). Each icon class is this template over its own
// description, named and registered as before.
template <const DebugIconDescription& ICON>
class DebugIcon : public EmbeddedIcon {
public:
    static constexpr const char* resourceName = ICON.resourceName;

    explicit DebugIcon(int /*width*/ = 0, int /*height*/ = 0, bool /*transparent*/ = true,
                       int /*fillColor*/ = -1)
        : EmbeddedIcon(ICON.resourceName, ICON.size, ICON.size) {}

    static void registerClass() {
        platform::ClassInfo::define<DebugIcon>(ICON.className)
            .staticProperty("resourceName", [] { return std::string(ICON.resourceName); })
            .template constructor<int, int, bool, int>({platform::Dynamic(0), platform::Dynamic(0),
                                                        platform::Dynamic(true),
                                                        platform::Dynamic(-1)});
    }
};

}  // namespace kestrel
