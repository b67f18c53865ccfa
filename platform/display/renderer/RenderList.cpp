#include "platform/display/renderer/RenderList.h"

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/OpenGLView.h"

namespace platform {

void RenderList::addBitmap(const Ref<BitmapData>& bitmap, const RenderState& state,
                           bool smoothing) {
    if (!bitmap) return;
    _commands.push_back(Command{Kind::Bitmap, bitmap, state, smoothing || state.smoothing});
}

void RenderList::addGraphics(const Ref<Graphics>& graphics, const RenderState& state) {
    if (!graphics) return;
    // Here, on the planning thread, and not lazily on whichever thread reads first: the
    // renderers' threads only read what the drawing recorded.
    graphics->finishRecording();
    if (graphics->recorded().empty()) return;
    _commands.push_back(Command{Kind::Graphics, graphics, state, state.smoothing});
}

void RenderList::addView(const Ref<OpenGLView>& view, const RenderState& state) {
    if (!view) return;
    _commands.push_back(Command{Kind::View, view, state, false});
    ++_views;
}

}  // namespace platform
