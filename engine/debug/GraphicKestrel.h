#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 12 x 12 engine logo of the overlay's home-page button.
inline constexpr DebugIconDescription ICON_KESTREL{
    "kestrel.system.debug._KsDebugger.GraphicKestrel",
    "__ASSET__:bitmap_kestrel_system_debug__KsDebugger_GraphicKestrel", 12};
using GraphicKestrel = DebugIcon<ICON_KESTREL>;

}  // namespace kestrel
