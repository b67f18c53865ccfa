#include "engine/services/KsTween.h"

#include "engine/services/KsTweenManager.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

platform::Ref<KsTweenManager> KsTween::manager;

void KsTween::update(double) {}

void KsTween::destroy() { active = false; }

void KsTween::registerClass() {
    using T = KsTween;
    platform::ClassInfo::define<T>("kestrel.tweens.KsTween")
        .field("active", &T::active)
        .field("finished", &T::finished)
        .staticField("manager", &T::manager)
        .method("update", &T::update)
        .method("destroy", &T::destroy);
}

}  // namespace kestrel
