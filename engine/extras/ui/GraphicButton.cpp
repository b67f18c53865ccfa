/*
 * Builds a button sheet from the embedded bitmap named by resourceName, and exposes that name and
 * the constructor by name with the header's defaults.
 */
#include "engine/extras/ui/GraphicButton.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

GraphicButton::GraphicButton(int width, int height, bool transparent, int fillColor)
    : EmbeddedBitmapData(resourceName, width, height, transparent, fillColor) {}

void GraphicButton::registerClass() {
    using platform::Dynamic;
    platform::ClassInfo::define<GraphicButton>("kestrel.ui.GraphicButton")
        .staticField("resourceName", &GraphicButton::resourceName)
        .constructor<int, int, bool, int>({Dynamic(0), Dynamic(0), Dynamic(true), Dynamic(-1)});
}

}  // namespace kestrel
