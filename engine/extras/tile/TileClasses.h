#pragma once

namespace kestrel {

// Registers the tilemap classes by name (kestrel.tile.*); run once by the engine's boot.
void registerTileClasses();

}  // namespace kestrel
