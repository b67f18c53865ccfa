#pragma once

namespace kestrel {

// Registers by name the sound tray, the focus-lost screen, the built-in assets with their
// image, text and font classes, the version record and the splash state.
void registerSystemScreenClasses();

}  // namespace kestrel
