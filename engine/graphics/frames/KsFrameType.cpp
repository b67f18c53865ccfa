#include "engine/graphics/frames/KsFrameType.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

namespace {
// The constants live in a plain holder class, registered only to be read by name.
class KsFrameTypeHolder : public platform::Object {};
}  // namespace

void KsFrameType::registerClass() {
    platform::ClassInfo::define<KsFrameTypeHolder>(
        "kestrel.graphics.frames._KsFrame.KsFrameType_Impl_")
        .staticField("REGULAR", &KsFrameType::REGULAR)
        .staticField("ROTATED", &KsFrameType::ROTATED)
        .staticField("EMPTY", &KsFrameType::EMPTY)
        .staticField("GLYPH", &KsFrameType::GLYPH)
        .staticField("FILTER", &KsFrameType::FILTER)
        .noFactory();
}

}  // namespace kestrel
