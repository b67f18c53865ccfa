#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 11 x 11 icon of the pause face of the VCR's pause/play button.
inline constexpr DebugIconDescription ICON_PAUSE{
    "kestrel.system.debug._VCR.GraphicPause",
    "__ASSET__:bitmap_kestrel_system_debug__VCR_GraphicPause", 11};
using GraphicPause = DebugIcon<ICON_PAUSE>;

}  // namespace kestrel
