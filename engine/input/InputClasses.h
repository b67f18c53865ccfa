#pragma once

namespace kestrel {

// Registers by name the inputs, key managers, keyboard, key codes, pointer, mouse, touch and
// gamepad managers and swipes.
void registerInputClasses();

}  // namespace kestrel
