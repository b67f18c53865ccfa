#pragma once

namespace kestrel {

// Registers the particle, emitter, extended-sprite, mouse-control and mouse-spring classes by
// name. Run once by the boot, after the core's registrations.
void registerParticleClasses();

}  // namespace kestrel
