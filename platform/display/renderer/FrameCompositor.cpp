#include "platform/display/renderer/FrameCompositor.h"

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/OpenGLView.h"
#include "platform/display/renderer/BandedRenderer.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLScreen.h"

namespace platform {

namespace {

bool isView(const RenderList& list, std::size_t i) {
    return list.commands()[i].kind == RenderList::Kind::View;
}

// Draws the views first .. last - 1 through GL, between handing the picture over and
// taking the result back.
void renderViews(const RenderList& list, std::size_t first, std::size_t last, BitmapData& frame) {
    const int width = frame.get_width();
    const int height = frame.get_height();
    GLScreen::resize(width, height);
    GLScreen::upload(frame.pixels(), width, height);
    const Rectangle viewport(0, 0, width, height);
    for (std::size_t i = first; i < last; ++i)
        static_cast<const OpenGLView&>(*list.commands()[i].source).renderView(viewport);
    GLScreen::readBack(frame.pixels(), width, height);
}

}  // namespace

void FrameCompositor::render(const RenderList& list, BandedRenderer& renderer, BitmapData& frame,
                             std::optional<std::uint32_t> clear) {
    const bool gl = GLContext::isAvailable();
    if (clear && (list.empty() || isView(list, 0)))
        frame.fillRect(frame.get_rect(), static_cast<int>(*clear | 0xFF000000u));
    std::size_t i = 0;
    while (i < list.size()) {
        std::size_t end = i;
        const bool views = isView(list, i);
        while (end < list.size() && isView(list, end) == views) ++end;
        // Only the first run may cover the clear; later runs draw over what GL gave back.
        if (!views) renderer.render(list, i, end, frame, i == 0 ? clear : std::nullopt);
        else if (gl) renderViews(list, i, end, frame);
        i = end;
    }
}

}  // namespace platform
