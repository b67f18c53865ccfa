#include "engine/system/KsSplash.h"

#include "engine/core/KsSubState.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

void KsSplash::registerClass() {
    platform::ClassInfo::define<KsSplash>("kestrel.system.KsSplash")
        .parent<KsState>()
        .staticField("nextState", &KsSplash::nextState);
}

}  // namespace kestrel
