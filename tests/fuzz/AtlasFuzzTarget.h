#pragma once

// The shared body of the atlas-reader fuzz targets: every input is read as an atlas description
// of a fresh 64 x 64 graphic. A reader must end in a collection or null, never crash, never
// read outside the image, and leave a graphic without atlas frames whenever it answers null.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsAtlasFrames.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/math/KsRect.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/Trace.h"

namespace atlasfuzz {

using Reader = platform::Ref<kestrel::KsAtlasFrames> (*)(const platform::Dynamic&,
                                                         const std::optional<std::string>&);

inline void setUpOnce() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    platform::Trace::setSink([](const std::string&) {});
    kestrel::KsG::bitmap = platform::create<kestrel::BitmapFrontEnd>();
}

inline int readOne(Reader reader, const std::uint8_t* data, std::size_t size) {
    setUpOnce();
    auto bitmap = platform::make<platform::BitmapData>(64, 64, true, 0);
    auto graphic = kestrel::KsGraphic::createGraphic(bitmap, std::nullopt, false, false);
    std::string text(reinterpret_cast<const char*>(data), size);
    auto atlas = reader(platform::Dynamic(graphic), text);
    if (!atlas && graphic->atlasFrames) __builtin_trap();
    if (atlas) {
        for (const auto& frame : atlas->frames) {
            const kestrel::KsRect& r = *frame->frame;
            if (r.x < 0 || r.y < 0 || r.x + r.width > 64 || r.y + r.height > 64) __builtin_trap();
        }
    }
    graphic->destroy();
    return 0;
}

}  // namespace atlasfuzz
