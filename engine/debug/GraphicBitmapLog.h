#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 11 x 11 icon of the bitmap log window and its top-bar toggle.
inline constexpr DebugIconDescription ICON_BITMAP_LOG{
    "kestrel.system.debug.GraphicBitmapLog",
    "__ASSET__:bitmap_kestrel_system_debug_GraphicBitmapLog", 11};
using GraphicBitmapLog = DebugIcon<ICON_BITMAP_LOG>;

}  // namespace kestrel
