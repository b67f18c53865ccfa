/*
 * An embedded sound whose constructor ignores the given stream and context and loads its own
 * resource, passing forcePlayAsMusic on; registerClass records it as a Sound.
 */
#include "app/__ASSET__assets_sounds_kestrel_ogg.h"

#include "app/EmbeddedSound.h"
#include "platform/runtime/ClassBuilder.h"

__ASSET__assets_sounds_kestrel_ogg::__ASSET__assets_sounds_kestrel_ogg(const platform::Dynamic&,
    const platform::Ref<platform::SoundLoaderContext>&, bool forcePlayAsMusic) {
    loadEmbeddedSound(*this, resourceName, forcePlayAsMusic);
}

void __ASSET__assets_sounds_kestrel_ogg::registerClass() {
    platform::ClassInfo::define<__ASSET__assets_sounds_kestrel_ogg>("__ASSET__assets_sounds_kestrel_ogg").parent<platform::Sound>();
}
