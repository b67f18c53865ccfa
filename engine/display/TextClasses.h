#pragma once

namespace kestrel {

// Registers the text sprite and its formats, flicker, sprite trails, gradients and the sprite
// drawing utilities by name, and initialises their statics. Run once by the boot.
void registerTextClasses();

}  // namespace kestrel
