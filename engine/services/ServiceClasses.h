#pragma once

namespace kestrel {

// Registers by name the save slot, timers, tweens with their easings, motions and paths.
void registerServiceClasses();

}  // namespace kestrel
