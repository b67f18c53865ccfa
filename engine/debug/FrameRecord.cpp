/*
 * Fills and clears one replay frame's input record, and registers its three fields and two methods
 * with the runtime class table under a dotted name so scripts can use them.
 */
#include "engine/debug/FrameRecord.h"

#include <cmath>

#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

platform::Ref<FrameRecord> FrameRecord::create(double frameNumber, const std::optional<Keys>& newKeys,
                                               const platform::Ref<MouseRecord>& newMouse) {
    // Rounding down before the conversion: 3.7 gives 3 and -0.5 gives -1.
    frame = platform::toInt(std::floor(frameNumber));
    keys = newKeys;
    mouse = newMouse;
    // Returns the same object it filled; no new record is made.
    return platform::Ref<FrameRecord>(this);
}

void FrameRecord::destroy() {
    // Clearing the optional makes keys null again, as for a frame with no key down.
    keys.reset();
    mouse = nullptr;
}

void FrameRecord::registerClass() {
    using F = FrameRecord;
    platform::ClassInfo::define<F>("kestrel.system.replay.FrameRecord")
        .field("frame", &F::frame)
        .field("keys", &F::keys)
        .field("mouse", &F::mouse)
        .method("create", &F::create, {platform::Dynamic(), platform::Dynamic()})
        .method("destroy", &F::destroy);
}

}  // namespace kestrel
