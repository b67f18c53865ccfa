#include "engine/debug/GraphicCloseButton.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

namespace {
// The icon's size when its image is not built into the program.
constexpr int ICON_SIZE = 8;
}  // namespace

GraphicCloseButton::GraphicCloseButton(int, int, bool, int)
    : EmbeddedIcon(resourceName, ICON_SIZE, ICON_SIZE) {}

void GraphicCloseButton::registerClass() {
    platform::ClassInfo::define<GraphicCloseButton>(
        "kestrel.system.debug._Window.GraphicCloseButton")
        .staticProperty("resourceName", [] { return std::string(resourceName); })
        .constructor<int, int, bool, int>({platform::Dynamic(0), platform::Dynamic(0),
                                           platform::Dynamic(true), platform::Dynamic(-1)});
}

}  // namespace kestrel
