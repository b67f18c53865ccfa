/*
 * Makes the same single call to registerAssetType, offered as a static class method.
 */
#include "platform/system/SystemRegistration.h"

#include "platform/system/AssetType.h"

namespace platform {

void SystemRegistration::registerClasses() { registerAssetType(); }

}  // namespace platform
