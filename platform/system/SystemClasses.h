#pragma once

namespace platform {

// Registers the asset registry's enumeration (AssetType) by name, so that asset kinds read
// from text resolve. Run once by the boot.
void registerSystemClasses();

}  // namespace platform
