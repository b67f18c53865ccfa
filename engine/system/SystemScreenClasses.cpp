/*
 * Registers by name the system screens, the asset and version classes, the splash state, and the
 * embedded data and font classes, each through its own registerClass.
 */
#include "engine/system/SystemScreenClasses.h"

#include "engine/system/FontDebugger.h"
#include "engine/system/FontDefault.h"
#include "engine/system/GraphicLogo.h"
#include "engine/system/GraphicVirtualInput.h"
#include "engine/system/KsAssets.h"
#include "engine/system/KsSplash.h"
#include "engine/system/KsVersion.h"
#include "engine/system/VirtualInputData.h"
#include "engine/system/ui/KsFocusLostScreen.h"
#include "engine/system/ui/KsSoundTray.h"

namespace kestrel {

void registerSystemScreenClasses() {
    // Run this once. Each call makes its class and the members it lists reachable by name.
    KsSoundTray::registerClass();
    KsFocusLostScreen::registerClass();
    KsAssets::registerClass();
    KsVersion::registerClass();
    KsSplash::registerClass();
    GraphicVirtualInput::registerClass();
    GraphicLogo::registerClass();
    VirtualInputData::registerClass();
    FontDefault::registerClass();
    FontDebugger::registerClass();
}

}  // namespace kestrel
