/*
 * A base timer with an empty virtual update and a destroy that only clears active. registerClass
 * exposes both flags, the shared manager reference and the two methods by name.
 */
#include "engine/services/KsTimer.h"

#include "engine/services/KsTimerManager.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

platform::Ref<KsTimerManager> KsTimer::manager;

void KsTimer::update(double) {}

void KsTimer::destroy() { active = false; }

void KsTimer::registerClass() {
    using T = KsTimer;
    platform::ClassInfo::define<T>("kestrel.util.KsTimer")
        .field("active", &T::active)
        .field("finished", &T::finished)
        .staticField("manager", &T::manager)
        .method("update", &T::update)
        .method("destroy", &T::destroy);
}

}  // namespace kestrel
