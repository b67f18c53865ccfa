#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 11 x 11 left arrow of the bitmap log's previous button.
inline constexpr DebugIconDescription ICON_ARROW_LEFT{
    "kestrel.system.debug.GraphicArrowLeft",
    "__ASSET__:bitmap_kestrel_system_debug_GraphicArrowLeft", 11};
using GraphicArrowLeft = DebugIcon<ICON_ARROW_LEFT>;

}  // namespace kestrel
