#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 11 x 11 icon of the VCR's single-step button.
inline constexpr DebugIconDescription ICON_STEP{
    "kestrel.system.debug._VCR.GraphicStep",
    "__ASSET__:bitmap_kestrel_system_debug__VCR_GraphicStep", 11};
using GraphicStep = DebugIcon<ICON_STEP>;

}  // namespace kestrel
