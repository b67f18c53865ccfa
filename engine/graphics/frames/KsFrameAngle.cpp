#include "engine/graphics/frames/KsFrameAngle.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

namespace {
// The constants live in a plain holder class, registered only to be read by name.
class KsFrameAngleHolder : public platform::Object {};
}  // namespace

void KsFrameAngle::registerClass() {
    platform::ClassInfo::define<KsFrameAngleHolder>(
        "kestrel.graphics.frames._KsFrame.KsFrameAngle_Impl_")
        .staticField("ANGLE_0", &KsFrameAngle::ANGLE_0)
        .staticField("ANGLE_90", &KsFrameAngle::ANGLE_90)
        .staticField("ANGLE_NEG_90", &KsFrameAngle::ANGLE_NEG_90)
        .noFactory();
}

}  // namespace kestrel
