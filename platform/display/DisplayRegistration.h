#pragma once

namespace platform {

// Registers the display classes by name (display objects, containers, sprites, shapes, bitmaps,
// the stage, text fields, text formats and fonts), so that tweens and other by-name readers can
// reach their positions, scales, rotation and alpha. The platform's boot step calls it once.
class DisplayRegistration {
public:
    static void registerClasses();
};

}  // namespace platform
