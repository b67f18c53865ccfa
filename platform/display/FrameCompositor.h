#pragma once

#include "platform/display/RenderList.h"

namespace platform {

class BitmapData;
class SoftwareRenderer;

// Draws a recorded frame that holds GL views (OpenGLView), one path for every backend.
//
// The software commands are rasterised into the frame as usual until a run of GL views
// begins. There the picture drawn so far goes to GL, into the framebuffer bound at that
// moment (the first post-process pass's texture after its capture; the screen target
// otherwise); the views of the run draw in list order; then the screen target is read back
// into the frame and the commands after the run draw on top of it.
//
// Without GL the views are skipped and the picture stays as the software drew it.
class FrameCompositor {
public:
    static void render(const RenderList& list, SoftwareRenderer& renderer, BitmapData& frame);
};

}  // namespace platform
