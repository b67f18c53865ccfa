#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 11 x 11 icon of the statistics window and its top-bar toggle.
inline constexpr DebugIconDescription ICON_STATS{
    "kestrel.system.debug.GraphicStats", "__ASSET__:bitmap_kestrel_system_debug_GraphicStats", 11};
using GraphicStats = DebugIcon<ICON_STATS>;

}  // namespace kestrel
