#pragma once

#include "engine/debug/DebugIcon.h"

namespace kestrel {

// The 11 x 11 recording-on icon of the VCR set (registered; no button shows it).
inline constexpr DebugIconDescription ICON_RECORD_ON{
    "kestrel.system.debug._VCR.GraphicRecordOn",
    "__ASSET__:bitmap_kestrel_system_debug__VCR_GraphicRecordOn", 11};
using GraphicRecordOn = DebugIcon<ICON_RECORD_ON>;

}  // namespace kestrel
