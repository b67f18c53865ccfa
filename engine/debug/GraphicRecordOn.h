#pragma once

#include "engine/debug/EmbeddedIcon.h"

namespace kestrel {

// The 11 x 11 recording-on icon of the VCR set (registered; no button shows it).
class GraphicRecordOn : public EmbeddedIcon {
public:
    static constexpr const char* resourceName =
        "__ASSET__:bitmap_kestrel_system_debug__VCR_GraphicRecordOn";

    explicit GraphicRecordOn(int width = 0, int height = 0, bool transparent = true,
                             int fillColor = -1);

    static void registerClass();
};

}  // namespace kestrel
