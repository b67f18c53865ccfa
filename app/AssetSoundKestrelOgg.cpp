/*
 * Ties the built-in kestrel Sound to its embedded block. Each construction decodes that block
 * through loadEmbeddedSound, and registration makes the class creatable by name as a child of
 * Sound.
 */
#include "app/AssetSoundKestrelOgg.h"

#include "app/EmbeddedSound.h"
#include "platform/runtime/ClassBuilder.h"

AssetSoundKestrelOgg::AssetSoundKestrelOgg(const platform::Dynamic&,
                                           const platform::Ref<platform::SoundLoaderContext>&,
                                           bool forcePlayAsMusic) {
    loadEmbeddedSound(*this, resourceName, forcePlayAsMusic);
}

void AssetSoundKestrelOgg::registerClass() {
    platform::ClassInfo::define<AssetSoundKestrelOgg>("__ASSET__assets_sounds_kestrel_ogg")
        .parent<platform::Sound>();
}
