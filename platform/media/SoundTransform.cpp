/*
 * Registers SoundTransform with the runtime, exposing volume and pan through their getters and
 * setters, and gives it a copy.
 */
#include "platform/media/SoundTransform.h"

#include "platform/runtime/ClassBuilder.h"

namespace platform {

// A separate object, so changing the copy leaves this one alone.
Ref<SoundTransform> SoundTransform::clone() const { return make<SoundTransform>(_volume, _pan); }

void SoundTransform::registerClass() {
    ClassInfo::define<SoundTransform>("platform.media.SoundTransform")
        .constructor<double, double>({Dynamic(1.0), Dynamic(0.0)})
        .property("volume", &SoundTransform::get_volume, &SoundTransform::set_volume,
                  &SoundTransform::_volume)
        .property("pan", &SoundTransform::get_pan, &SoundTransform::set_pan, &SoundTransform::_pan);
}

}  // namespace platform
