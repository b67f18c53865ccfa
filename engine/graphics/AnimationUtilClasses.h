#pragma once

namespace kestrel {

// Registers the animation classes, the atlas frames, the colour type and its records, the
// pixel-perfect collision and the bitmap utilities, and builds the colour's lookup tables.
// Run once by the boot, after the platform's classes.
void registerAnimationUtilClasses();

}  // namespace kestrel
