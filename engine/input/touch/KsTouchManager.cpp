#include "engine/input/touch/KsTouchManager.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

void KsTouchManager::registerClass() {
    using T = KsTouchManager;
    platform::ClassInfo::define<T>("kestrel.input.touch.KsTouchManager")
        .method("reset", &T::reset)
        .method("update", &T::update)
        .method("onFocus", &T::onFocus)
        .method("onFocusLost", &T::onFocusLost)
        .method("destroy", &T::destroy);
}

}  // namespace kestrel
