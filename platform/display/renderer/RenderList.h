#pragma once

#include <vector>

#include "platform/display/renderer/RenderState.h"
#include "platform/runtime/Ref.h"

namespace platform {

class BitmapData;
class Graphics;
class OpenGLView;

// The recorded draw of one frame (or one BitmapData.draw): commands in painting order, each
// with the state that places it. A renderer rasterises the list afterwards. The list keeps
// the bitmaps and graphics it names alive until it is cleared.
class RenderList {
public:
    // A View is a GL view: it draws itself through GL, not through the software renderer.
    enum class Kind { Bitmap, Graphics, View };

    struct Command {
        Kind kind;
        Ref<Object> source;  // the BitmapData, Graphics or OpenGLView
        RenderState state;
        bool smoothing = false;
    };

    // A whole bitmap whose top-left corner sits at the local origin.
    void addBitmap(const Ref<BitmapData>& bitmap, const RenderState& state, bool smoothing);
    // Everything recorded in `graphics`, in recording order. The drawing's recording is
    // finished here (Graphics::finishRecording), so the renderers only read it; drawing into it
    // again before the list is rendered is a bug.
    void addGraphics(const Ref<Graphics>& graphics, const RenderState& state);
    // A GL view, drawn in its place in the painting order by the stage's frame path.
    void addView(const Ref<OpenGLView>& view, const RenderState& state);

    void clear() {
        _commands.clear();
        _views = 0;
    }
    // Whether any GL view was recorded.
    bool hasViews() const { return _views > 0; }
    bool empty() const { return _commands.empty(); }
    std::size_t size() const { return _commands.size(); }
    const std::vector<Command>& commands() const { return _commands; }

private:
    std::vector<Command> _commands;
    std::size_t _views = 0;
};

}  // namespace platform
