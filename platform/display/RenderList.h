#pragma once

#include <vector>

#include "platform/display/RenderState.h"
#include "platform/runtime/Ref.h"

namespace platform {

class BitmapData;
class Graphics;

// The recorded draw of one frame (or one BitmapData.draw): commands in painting order, each
// with the state that places it. A renderer rasterises the list afterwards. The list keeps
// the bitmaps and graphics it names alive until it is cleared.
class RenderList {
public:
    enum class Kind { Bitmap, Graphics };

    struct Command {
        Kind kind;
        Ref<Object> source;  // the BitmapData or Graphics
        RenderState state;
        bool smoothing = false;
    };

    // A whole bitmap whose top-left corner sits at the local origin.
    void addBitmap(const Ref<BitmapData>& bitmap, const RenderState& state, bool smoothing);
    // Everything recorded in `graphics`, in recording order.
    void addGraphics(const Ref<Graphics>& graphics, const RenderState& state);

    void clear() { _commands.clear(); }
    bool empty() const { return _commands.empty(); }
    std::size_t size() const { return _commands.size(); }
    const std::vector<Command>& commands() const { return _commands; }

private:
    std::vector<Command> _commands;
};

}  // namespace platform
