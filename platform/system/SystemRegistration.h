#pragma once

namespace platform {

// Registers the asset registry's enumeration (AssetType) by name, so that asset kinds read
// from text resolve. The platform's boot step calls it once.
class SystemRegistration {
public:
    static void registerClasses();
};

}  // namespace platform
