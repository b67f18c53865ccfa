#pragma once

namespace platform {

// Registers the display classes by name (display objects, containers, sprites, shapes, bitmaps,
// the stage, the geometry values, text fields, text formats and fonts), so that tweens and other
// by-name readers can reach their positions, scales, rotation and alpha. Run once by the boot.
void registerDisplayClasses();

}  // namespace platform
