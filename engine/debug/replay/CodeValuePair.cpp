/*
 * Registers the key pair class by name, exposing its code and value fields and a two-int
 * constructor whose arguments default to 0.
 */
#include "engine/debug/replay/CodeValuePair.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

void CodeValuePair::registerClass() {
    using C = CodeValuePair;
    platform::ClassInfo::define<C>("kestrel.system.replay.CodeValuePair")
        .field("code", &C::code)
        .field("value", &C::value)
        .constructor<int, int>({platform::Dynamic(0), platform::Dynamic(0)});
}

}  // namespace kestrel
