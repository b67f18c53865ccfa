#pragma once

#include <string>

#include "platform/media/Sound.h"
#include "platform/runtime/Dynamic.h"

// The engine's built-in "assets/sounds/beep.ogg": a Sound decoded from the program's own block.
class AssetSoundBeepOgg : public platform::Sound {
public:
    static inline const std::string resourceName =
        "__ASSET__:sound___ASSET__assets_sounds_beep_ogg";

    // The stream and context are accepted for the Sound constructor's shape and not used.
    explicit AssetSoundBeepOgg(const platform::Dynamic& stream = nullptr,
                               const platform::Ref<platform::SoundLoaderContext>& context = nullptr,
                               bool forcePlayAsMusic = false);

    // Makes the class known by name ("__ASSET__assets_sounds_beep_ogg").
    static void registerClass();
};
