#include "engine/debug/GraphicArrowRight.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

namespace {
// The icon's size when its image is not built into the program.
constexpr int ICON_SIZE = 11;
}  // namespace

GraphicArrowRight::GraphicArrowRight(int, int, bool, int)
    : EmbeddedIcon(resourceName, ICON_SIZE, ICON_SIZE) {}

void GraphicArrowRight::registerClass() {
    platform::ClassInfo::define<GraphicArrowRight>("kestrel.system.debug.GraphicArrowRight")
        .staticProperty("resourceName", [] { return std::string(resourceName); })
        .constructor<int, int, bool, int>({platform::Dynamic(0), platform::Dynamic(0),
                                           platform::Dynamic(true), platform::Dynamic(-1)});
}

}  // namespace kestrel
