#pragma once

#include <string>

#include "platform/media/Sound.h"
#include "platform/runtime/Dynamic.h"

// The engine's built-in "assets/sounds/kestrel.ogg": a Sound decoded from the program's own block.
class AssetSoundKestrelOgg : public platform::Sound {
public:
    static inline const std::string resourceName =
        "__ASSET__:sound___ASSET__assets_sounds_kestrel_ogg";

    // The stream and context are accepted for the Sound constructor's shape and not used.
    explicit AssetSoundKestrelOgg(
        const platform::Dynamic& stream = nullptr,
        const platform::Ref<platform::SoundLoaderContext>& context = nullptr,
        bool forcePlayAsMusic = false);

    // Makes the class known by name ("__ASSET__assets_sounds_kestrel_ogg").
    static void registerClass();
};
