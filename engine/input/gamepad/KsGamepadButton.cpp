/*
 * Registers the button class with KsInput as its parent and a one-argument constructor that
 * defaults to ID 0.
 */
#include "engine/input/gamepad/KsGamepadButton.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

void KsGamepadButton::registerClass() {
    platform::ClassInfo::define<KsGamepadButton>("kestrel.input.gamepad.KsGamepadButton")
        .parent<KsInput>()
        .constructor<int>({platform::Dynamic(0)});
}

}  // namespace kestrel
