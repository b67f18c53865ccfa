#pragma once

#include "platform/display/list/DisplayObjectContainer.h"
#include "platform/display/list/Graphics.h"

namespace platform {

// A container with its own vector drawing, drawn below its children.
class Sprite : public DisplayObjectContainer {
public:
    // Makes the class known by name; run once by the boot.
    static void registerClass();

    Sprite();

    const Ref<Graphics>& get_graphics() const { return _graphics; }
    bool buttonMode = false;
    bool useHandCursor = true;

    std::string toString() const override { return "[object Sprite]"; }

protected:
    Rectangle contentBounds() const override;
    bool hitTestContent(double localX, double localY) const override;
    void emitContent(RenderList& list, const RenderState& state) const override;

private:
    Ref<Graphics> _graphics;
};

}  // namespace platform
