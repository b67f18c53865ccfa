#include "engine/system/VirtualInputData.h"

#include "platform/runtime/ClassBuilder.h"
#include "platform/system/EmbeddedResources.h"

namespace kestrel {

VirtualInputData::VirtualInputData() {
    // Takes the block's bytes and length, and stays at position 0 like any fresh buffer.
    platform::EmbeddedResources::copyInto(resourceName, bytes());
}

void VirtualInputData::registerClass() {
    platform::ClassInfo::define<VirtualInputData>("kestrel.system.VirtualInputData")
        .staticField("resourceName", &VirtualInputData::resourceName)
        .constructor<>();
}

}  // namespace kestrel
