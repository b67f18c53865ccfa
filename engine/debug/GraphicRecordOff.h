#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 11 x 11 recording-off icon of the VCR set (registered; no button shows it).
inline constexpr DebugIconDescription ICON_RECORD_OFF{
    "kestrel.system.debug._VCR.GraphicRecordOff",
    "__ASSET__:bitmap_kestrel_system_debug__VCR_GraphicRecordOff", 11};
using GraphicRecordOff = DebugIcon<ICON_RECORD_OFF>;

}  // namespace kestrel
