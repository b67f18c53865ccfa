#pragma once

#include <cstdint>
#include <optional>

#include "platform/display/renderer/RenderList.h"

namespace platform {

class BitmapData;
class BandedRenderer;

// Draws a recorded frame that holds GL views (OpenGLView), one path for every backend.
//
// The software commands are rasterised into the frame as usual until a run of GL views
// begins. There the picture drawn so far goes to GL, into the framebuffer bound at that
// moment (the first post-process pass's texture after its capture; the screen target
// otherwise); the views of the run draw in list order; then the screen target is read back
// into the frame and the commands after the run draw on top of it.
//
// The software runs are drawn in bands on several threads, joined before the hand-over; no
// band skips a command that lies before the hand-over point. With `clear` the frame is first
// filled with that colour (band by band, where nothing opaque covers the band).
//
// Without GL the views are skipped and the picture stays as the software drew it.
class FrameCompositor {
public:
    static void render(const RenderList& list, BandedRenderer& renderer, BitmapData& frame,
                       std::optional<std::uint32_t> clear = std::nullopt);
};

}  // namespace platform
