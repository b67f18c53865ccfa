#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 8 x 8 icon of a debugger window's close button.
inline constexpr DebugIconDescription ICON_CLOSE_BUTTON{
    "kestrel.system.debug._Window.GraphicCloseButton",
    "__ASSET__:bitmap_kestrel_system_debug__Window_GraphicCloseButton", 8};
using GraphicCloseButton = DebugIcon<ICON_CLOSE_BUTTON>;

}  // namespace kestrel
