#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 11 x 11 open-file icon of the VCR set (registered; no button shows it).
inline constexpr DebugIconDescription ICON_OPEN{
    "kestrel.system.debug._VCR.GraphicOpen",
    "__ASSET__:bitmap_kestrel_system_debug__VCR_GraphicOpen", 11};
using GraphicOpen = DebugIcon<ICON_OPEN>;

}  // namespace kestrel
