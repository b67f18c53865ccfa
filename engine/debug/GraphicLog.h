#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 11 x 11 icon of the log window and of its top-bar button.
inline constexpr DebugIconDescription ICON_LOG{
    "kestrel.system.debug.GraphicLog", "__ASSET__:bitmap_kestrel_system_debug_GraphicLog", 11};
using GraphicLog = DebugIcon<ICON_LOG>;

}  // namespace kestrel
