#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 11 x 11 icon of the VCR's restart button.
inline constexpr DebugIconDescription ICON_RESTART{
    "kestrel.system.debug._VCR.GraphicRestart",
    "__ASSET__:bitmap_kestrel_system_debug__VCR_GraphicRestart", 11};
using GraphicRestart = DebugIcon<ICON_RESTART>;

}  // namespace kestrel
