#include "engine/debug/GraphicMinimizeButton.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

namespace {
// The icon's size when its image is not built into the program.
constexpr int ICON_SIZE = 10;
}  // namespace

GraphicMinimizeButton::GraphicMinimizeButton(int, int, bool, int)
    : EmbeddedIcon(resourceName, ICON_SIZE, ICON_SIZE) {}

void GraphicMinimizeButton::registerClass() {
    platform::ClassInfo::define<GraphicMinimizeButton>(
        "kestrel.system.debug._Stats.GraphicMinimizeButton")
        .staticProperty("resourceName", [] { return std::string(resourceName); })
        .constructor<int, int, bool, int>({platform::Dynamic(0), platform::Dynamic(0),
                                           platform::Dynamic(true), platform::Dynamic(-1)});
}

}  // namespace kestrel
