/*
 * Registers LineStyle by name so that each of its seven optional outline fields can be read and
 * written through the runtime's class info.
 */
#include "engine/graphics/util/LineStyle.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

void LineStyle::registerClass() {
    // Each field is registered under the same name as its member.
    platform::ClassInfo::define<LineStyle>("kestrel.util.LineStyle")
        .field("thickness", &LineStyle::thickness)
        .field("color", &LineStyle::color)
        .field("pixelHinting", &LineStyle::pixelHinting)
        .field("scaleMode", &LineStyle::scaleMode)
        .field("capsStyle", &LineStyle::capsStyle)
        .field("jointStyle", &LineStyle::jointStyle)
        .field("miterLimit", &LineStyle::miterLimit);
}

}  // namespace kestrel
