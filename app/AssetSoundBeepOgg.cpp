/*
 * Ties the built-in beep Sound to its embedded block. Each construction decodes the block through
 * loadEmbeddedSound, and registration makes the class creatable by name as a Sound.
 */
#include "app/AssetSoundBeepOgg.h"

#include "app/EmbeddedSound.h"
#include "platform/runtime/ClassBuilder.h"

AssetSoundBeepOgg::AssetSoundBeepOgg(const platform::Dynamic&,
                                     const platform::Ref<platform::SoundLoaderContext>&,
                                     bool forcePlayAsMusic) {
    loadEmbeddedSound(*this, resourceName, forcePlayAsMusic);
}

void AssetSoundBeepOgg::registerClass() {
    platform::ClassInfo::define<AssetSoundBeepOgg>("__ASSET__assets_sounds_beep_ogg")
        .parent<platform::Sound>();
}
