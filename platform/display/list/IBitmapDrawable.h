#pragma once

namespace platform {

class RenderList;
class RenderState;

// Anything that can be drawn into a bitmap or onto the stage: a bitmap, or a display object
// with its children. Drawing records commands; a renderer rasterises them afterwards.
class IBitmapDrawable {
public:
    virtual ~IBitmapDrawable() = default;

    // Appends the commands that draw this object to `list`. `state` places the object on the
    // target: its matrix, colour transform, blend mode, clip and smoothing replace the object's
    // own placement (a display object's children still apply their own on top of it).
    virtual void emitTo(RenderList& list, const RenderState& state) const = 0;
};

}  // namespace platform
