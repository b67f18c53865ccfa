#pragma once

#include <string>

#include "engine/system/EmbeddedFont.h"
#include "platform/system/EmbeddedResources.h"

namespace kestrel {

// The debugger's sans-serif font, registered under KsAssets::FONT_DEBUGGER.
class FontDebugger : public EmbeddedFont {
public:
    // The name of the embedded block (writable by name).
    static inline std::string resourceName =
        platform::EmbeddedResources::fontResourceName("kestrel_system__KsAssets_FontDebugger");

    FontDebugger();

    static void registerClass();
};

}  // namespace kestrel
