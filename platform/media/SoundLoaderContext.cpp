/*
 * Registers SoundLoaderContext with the runtime by name, with a constructor defaulting to 1000 and
 * false and both fields exposed.
 */
#include "platform/media/SoundLoaderContext.h"

#include "platform/runtime/ClassBuilder.h"

namespace platform {

void SoundLoaderContext::registerClass() {
    ClassInfo::define<SoundLoaderContext>("platform.media.SoundLoaderContext")
        .constructor<double, bool>({Dynamic(1000.0), Dynamic(false)})
        .field("bufferTime", &SoundLoaderContext::bufferTime)
        .field("checkPolicyFile", &SoundLoaderContext::checkPolicyFile);
}

}  // namespace platform
