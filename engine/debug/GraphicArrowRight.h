#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 11 x 11 icon of the right arrow (play) of the VCR's pause/play button.
inline constexpr DebugIconDescription ICON_ARROW_RIGHT{
    "kestrel.system.debug.GraphicArrowRight",
    "__ASSET__:bitmap_kestrel_system_debug_GraphicArrowRight", 11};
using GraphicArrowRight = DebugIcon<ICON_ARROW_RIGHT>;

}  // namespace kestrel
