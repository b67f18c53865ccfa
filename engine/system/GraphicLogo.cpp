/*
 * Builds the logo bitmap from the block named by resourceName. Construction by name defaults to 0
 * by 0, transparent, fill -1, a start that the decoded PNG replaces.
 */
#include "engine/system/GraphicLogo.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

GraphicLogo::GraphicLogo(int width, int height, bool transparent, int fillColor)
    : EmbeddedBitmapData(resourceName, width, height, transparent, fillColor) {}

void GraphicLogo::registerClass() {
    using platform::Dynamic;
    platform::ClassInfo::define<GraphicLogo>("kestrel.system.GraphicLogo")
        .staticField("resourceName", &GraphicLogo::resourceName)
        .constructor<int, int, bool, int>({Dynamic(0), Dynamic(0), Dynamic(true), Dynamic(-1)});
}

}  // namespace kestrel
