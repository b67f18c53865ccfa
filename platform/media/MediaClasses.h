#pragma once

namespace platform {

// Registers the sound classes by name (sounds, channels, transforms, tags, load contexts and
// load errors). Run once by the boot.
void registerMediaClasses();

}  // namespace platform
