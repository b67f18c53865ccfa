#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 11 x 11 icon of the console window and of its top-bar button.
inline constexpr DebugIconDescription ICON_CONSOLE{
    "kestrel.system.debug.GraphicConsole", "__ASSET__:bitmap_kestrel_system_debug_GraphicConsole",
    11};
using GraphicConsole = DebugIcon<ICON_CONSOLE>;

}  // namespace kestrel
