#pragma once

#include "platform/display/list/DisplayObject.h"
#include "platform/runtime/Callback.h"

namespace platform {

// A display object that draws itself through GL: its render function is called once per
// frame, in the view's place in the display list, with the stage's rectangle, and may issue
// any GL call (platform/gl). What lies below the view in the display list reaches GL as a
// picture first, and what lies above it is drawn over GL's result (see docs/postprocess.md).
//
// Where GL is unavailable the view draws nothing and its render function is never called.
class OpenGLView : public DisplayObject {
public:
    // Makes the class known by name; run once by the boot.
    static void registerClass();

    using RenderCallback = Callback<void(const Rectangle& viewport)>;

    OpenGLView() = default;

    // Whether GL views can draw on this machine.
    static bool get_isSupported();

    const RenderCallback& get_render() const { return _render; }
    void set_render(const RenderCallback& render) { _render = render; }

    // Runs the render function (the stage's frame path calls it).
    void renderView(const Rectangle& viewport) const;

    std::string toString() const override { return "[object OpenGLView]"; }

protected:
    void emitContent(RenderList& list, const RenderState& state) const override;

private:
    RenderCallback _render;
};

}  // namespace platform
