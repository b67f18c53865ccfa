#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 10 x 10 icon of the statistics window's narrow button.
inline constexpr DebugIconDescription ICON_MINIMIZE_BUTTON{
    "kestrel.system.debug._Stats.GraphicMinimizeButton",
    "__ASSET__:bitmap_kestrel_system_debug__Stats_GraphicMinimizeButton", 10};
using GraphicMinimizeButton = DebugIcon<ICON_MINIMIZE_BUTTON>;

}  // namespace kestrel
