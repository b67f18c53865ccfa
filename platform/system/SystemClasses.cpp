/*
 * Registers the AssetType enumeration by forwarding to registerAssetType.
 */
#include "platform/system/SystemClasses.h"

#include "platform/system/AssetType.h"

namespace platform {

void registerSystemClasses() { registerAssetType(); }

}  // namespace platform
