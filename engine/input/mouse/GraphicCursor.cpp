#include "engine/input/mouse/GraphicCursor.h"

#include "platform/runtime/ByteArray.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/system/EmbeddedResources.h"

namespace kestrel {

namespace {
constexpr int OUTLINE = static_cast<int>(0xFF131C1B);
constexpr int FILL = static_cast<int>(0xFFB4BFCB);
constexpr int ARROW_ROWS = 22;
}  // namespace

GraphicCursor::GraphicCursor(int, int, bool transparent, int fillColor)
    : platform::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    platform::Ref<platform::ByteArray> bytes = platform::EmbeddedResources::lookup(resourceName);
    if (bytes && loadFromBytes(*bytes)) return;
    fillRect(get_rect(), 0);
    drawArrow();
}

void GraphicCursor::drawArrow() {
    // Each row one pixel wider than a half of its depth, tip on the top-left pixel; a dark
    // edge around a grey-blue body with a white core.
    for (int y = 0; y < ARROW_ROWS; ++y) {
        const int right = y * 2 / 3;
        for (int x = 0; x <= right; ++x) {
            const bool edge = x == 0 || x == right || y == ARROW_ROWS - 1;
            const bool core = x > 1 && x < right - 1;
            setPixel32(x, y, edge ? OUTLINE : (core ? -1 : FILL));
        }
    }
}

void GraphicCursor::registerClass() {
    platform::ClassInfo::define<GraphicCursor>("kestrel.input.mouse._KsMouse.GraphicCursor")
        .staticProperty("resourceName", [] { return std::string(resourceName); })
        .constructor<int, int, bool, int>({platform::Dynamic(0), platform::Dynamic(0),
                                           platform::Dynamic(true), platform::Dynamic(-1)});
}

}  // namespace kestrel
