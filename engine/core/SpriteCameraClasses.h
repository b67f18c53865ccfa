#pragma once

namespace kestrel {

// Registers by name the sprite, its default image, the cameras with their enumerations, the
// camera front end and the bitmap cache; run once by the boot.
void registerSpriteCameraClasses();

}  // namespace kestrel
