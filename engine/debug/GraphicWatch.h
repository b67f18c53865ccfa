#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 11 x 11 icon of the watch window and of its top-bar button.
inline constexpr DebugIconDescription ICON_WATCH{
    "kestrel.system.debug.GraphicWatch", "__ASSET__:bitmap_kestrel_system_debug_GraphicWatch", 11};
using GraphicWatch = DebugIcon<ICON_WATCH>;

}  // namespace kestrel
