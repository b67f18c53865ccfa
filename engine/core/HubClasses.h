#pragma once

namespace kestrel {

// Registers by name the hub, the game object, states and sub-states, the state background
// sprite, the scale modes, the signal, plugin and input front ends, swipes and post-process
// passes. Run once by the boot, before KsG::initClass().
void registerHubClasses();

}  // namespace kestrel
