/*
 * Registers the mouse record by name with its x, y, button and wheel fields and a four-int
 * constructor whose arguments all default to 0.
 */
#include "engine/debug/replay/MouseRecord.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

void MouseRecord::registerClass() {
    using M = MouseRecord;
    platform::ClassInfo::define<M>("kestrel.system.replay.MouseRecord")
        .field("x", &M::x)
        .field("y", &M::y)
        .field("button", &M::button)
        .field("wheel", &M::wheel)
        .constructor<int, int, int, int>({platform::Dynamic(0), platform::Dynamic(0),
                                          platform::Dynamic(0), platform::Dynamic(0)});
}

}  // namespace kestrel
