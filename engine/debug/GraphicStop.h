#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 11 x 11 stop icon of the VCR set (registered; no button shows it).
inline constexpr DebugIconDescription ICON_STOP{
    "kestrel.system.debug._VCR.GraphicStop",
    "__ASSET__:bitmap_kestrel_system_debug__VCR_GraphicStop", 11};
using GraphicStop = DebugIcon<ICON_STOP>;

}  // namespace kestrel
