#include "engine/system/SystemScreenClasses.h"

#include "engine/system/KsAssets.h"
#include "engine/system/KsFocusLostScreen.h"
#include "engine/system/KsSoundTray.h"
#include "engine/system/KsSplash.h"
#include "engine/system/KsVersion.h"

namespace kestrel {

void registerSystemScreenClasses() {
    KsSoundTray::registerClass();
    KsFocusLostScreen::registerClass();
    KsAssets::registerClass();
    KsVersion::registerClass();
    KsSplash::registerClass();
}

}  // namespace kestrel
