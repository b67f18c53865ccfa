#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 10 x 10 resize handle in the lower-right corner of a debugger window.
inline constexpr DebugIconDescription ICON_WINDOW_HANDLE{
    "kestrel.system.debug._Window.GraphicWindowHandle",
    "__ASSET__:bitmap_kestrel_system_debug__Window_GraphicWindowHandle", 10};
using GraphicWindowHandle = DebugIcon<ICON_WINDOW_HANDLE>;

}  // namespace kestrel
