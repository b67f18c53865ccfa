/*
 * A base path with an empty virtual update, whose destroy only clears active. registerClass
 * exposes both flags, the shared manager and the two methods by name.
 */
#include "engine/services/KsPath.h"

#include "engine/services/KsPathManager.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

platform::Ref<KsPathManager> KsPath::manager;

void KsPath::update(double) {}

void KsPath::destroy() { active = false; }

void KsPath::registerClass() {
    using T = KsPath;
    platform::ClassInfo::define<T>("kestrel.util.KsPath")
        .field("active", &T::active)
        .field("finished", &T::finished)
        .staticField("manager", &T::manager)
        .method("update", &T::update)
        .method("destroy", &T::destroy);
}

}  // namespace kestrel
