#include "engine/input/gamepad/KsGamepadManager.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

void KsGamepadManager::registerClass() {
    using T = KsGamepadManager;
    platform::ClassInfo::define<T>("kestrel.input.gamepad.KsGamepadManager")
        .method("reset", &T::reset)
        .method("update", &T::update)
        .method("onFocus", &T::onFocus)
        .method("onFocusLost", &T::onFocusLost)
        .method("destroy", &T::destroy);
}

}  // namespace kestrel
