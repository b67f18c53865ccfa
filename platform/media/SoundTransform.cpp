#include "platform/media/SoundTransform.h"

namespace platform {

Ref<SoundTransform> SoundTransform::clone() const { return make<SoundTransform>(_volume, _pan); }

}  // namespace platform
