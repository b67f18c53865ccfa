#include "engine/debug/GraphicStop.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

namespace {
// The icon's size when its image is not built into the program.
constexpr int ICON_SIZE = 11;
}  // namespace

GraphicStop::GraphicStop(int, int, bool, int) : EmbeddedIcon(resourceName, ICON_SIZE, ICON_SIZE) {}

void GraphicStop::registerClass() {
    platform::ClassInfo::define<GraphicStop>("kestrel.system.debug._VCR.GraphicStop")
        .staticProperty("resourceName", [] { return std::string(resourceName); })
        .constructor<int, int, bool, int>({platform::Dynamic(0), platform::Dynamic(0),
                                           platform::Dynamic(true), platform::Dynamic(-1)});
}

}  // namespace kestrel
