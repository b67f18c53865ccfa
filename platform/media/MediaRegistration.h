#pragma once

namespace platform {

// Registers the sound classes by name (sounds, channels, transforms, tags, load contexts and
// load errors). The platform's boot step calls it once.
class MediaRegistration {
public:
    static void registerClasses();
};

}  // namespace platform
