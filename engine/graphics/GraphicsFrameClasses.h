#pragma once

namespace kestrel {

// Registers the cached graphic, the frames and frame collections with their kinds, the tile
// sheet, the draw-stack item, the bitmap pool and the bar fill directions; run once by the boot.
void registerGraphicsFrameClasses();

}  // namespace kestrel
