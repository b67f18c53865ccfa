#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 11 x 11 icon of the overlay's debug-drawing toggle.
inline constexpr DebugIconDescription ICON_DRAW_DEBUG{
    "kestrel.system.debug._KsDebugger.GraphicDrawDebug",
    "__ASSET__:bitmap_kestrel_system_debug__KsDebugger_GraphicDrawDebug", 11};
using GraphicDrawDebug = DebugIcon<ICON_DRAW_DEBUG>;

}  // namespace kestrel
