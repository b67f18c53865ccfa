#pragma once

#include "app/AssetSoundBeepOgg.h"
#include "app/AssetSoundKestrelOgg.h"
#include "platform/runtime/Boot.h"

// Made by the build from the engine's built-in files (the ks_builtin_blocks library).
void registerBuiltinBlocks();

namespace assetstest {

// The embedded blocks and the built-in sound classes, registered once per process as the
// program's boot registers them (the rest of the program is not linked here).
inline void bootBuiltinSounds() {
    static bool booted = false;
    if (booted) return;
    booted = true;
    platform::Boot::add("embedded resources", [] { registerBuiltinBlocks(); });
    platform::Boot::add("built-in sounds", [] {
        AssetSoundBeepOgg::registerClass();
        AssetSoundKestrelOgg::registerClass();
    });
    platform::Boot::run();
}

}  // namespace assetstest
