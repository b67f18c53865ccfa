#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 10 x 10 icon of the statistics window's widen button.
inline constexpr DebugIconDescription ICON_MAXIMIZE_BUTTON{
    "kestrel.system.debug._Stats.GraphicMaximizeButton",
    "__ASSET__:bitmap_kestrel_system_debug__Stats_GraphicMaximizeButton", 10};
using GraphicMaximizeButton = DebugIcon<ICON_MAXIMIZE_BUTTON>;

}  // namespace kestrel
