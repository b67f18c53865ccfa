/*
 * Registers the six media classes by name with the class registry, one call each, so that all of
 * them can be looked up once this runs.
 */
#include "platform/media/MediaClasses.h"

#include "platform/media/ID3Info.h"
#include "platform/media/IOErrorEvent.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundLoaderContext.h"
#include "platform/media/SoundTransform.h"

namespace platform {

void registerMediaClasses() {
    Sound::registerClass();
    SoundChannel::registerClass();
    SoundTransform::registerClass();
    ID3Info::registerClass();
    SoundLoaderContext::registerClass();
    IOErrorEvent::registerClass();
}

}  // namespace platform
