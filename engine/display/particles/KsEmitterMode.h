#pragma once

namespace kestrel {

// How an emitter chooses a particle's launch velocity.
enum class KsEmitterMode {
    // Each axis drawn from the emitter's velocity bounds.
    SQUARE = 0,
    // Direction from launchAngle, magnitude from speed.
    CIRCLE = 1,
};

}  // namespace kestrel
