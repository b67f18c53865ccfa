#include "app/EmbeddedSound.h"

#include "platform/runtime/ByteArray.h"
#include "platform/system/EmbeddedResources.h"

void loadEmbeddedSound(platform::Sound& sound, std::string_view resourceName, bool playAsMusic) {
    platform::Ref<platform::ByteArray> bytes = platform::EmbeddedResources::lookup(resourceName);
    // An empty buffer is the platform's "nothing to decode" case: the sound stays silent.
    if (!bytes) bytes = platform::make<platform::ByteArray>();
    sound.loadCompressedDataFromByteArray(bytes, bytes->get_length(), playAsMusic);
}
