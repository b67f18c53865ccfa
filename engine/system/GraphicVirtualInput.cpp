/*
 * Builds the virtual-pad sheet bitmap from the block named by resourceName. Construction by name
 * defaults to 0 by 0, transparent, fill -1, and the decoded PNG supplies the real size.
 */
#include "engine/system/GraphicVirtualInput.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

GraphicVirtualInput::GraphicVirtualInput(int width, int height, bool transparent, int fillColor)
    : EmbeddedBitmapData(resourceName, width, height, transparent, fillColor) {}

void GraphicVirtualInput::registerClass() {
    using platform::Dynamic;
    platform::ClassInfo::define<GraphicVirtualInput>("kestrel.system.GraphicVirtualInput")
        .staticField("resourceName", &GraphicVirtualInput::resourceName)
        .constructor<int, int, bool, int>({Dynamic(0), Dynamic(0), Dynamic(true), Dynamic(-1)});
}

}  // namespace kestrel
