#pragma once

#include <string>

#include "engine/system/EmbeddedFont.h"
#include "platform/system/EmbeddedResources.h"

namespace kestrel {

// The engine's default pixel font, registered under KsAssets::FONT_DEFAULT.
class FontDefault : public EmbeddedFont {
public:
    // The name of the embedded block (writable by name).
    static inline std::string resourceName =
        platform::EmbeddedResources::fontResourceName("kestrel_system__KsAssets_FontDefault");

    FontDefault();

    static void registerClass();
};

}  // namespace kestrel
