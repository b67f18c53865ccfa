#include "engine/debug/GraphicConsole.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

namespace {
// The icon's size when its image is not built into the program.
constexpr int ICON_SIZE = 11;
}  // namespace

GraphicConsole::GraphicConsole(int, int, bool, int)
    : EmbeddedIcon(resourceName, ICON_SIZE, ICON_SIZE) {}

void GraphicConsole::registerClass() {
    platform::ClassInfo::define<GraphicConsole>("kestrel.system.debug.GraphicConsole")
        .staticProperty("resourceName", [] { return std::string(resourceName); })
        .constructor<int, int, bool, int>({platform::Dynamic(0), platform::Dynamic(0),
                                           platform::Dynamic(true), platform::Dynamic(-1)});
}

}  // namespace kestrel
