#pragma once

#include "platform/display/list/DisplayObject.h"
#include "platform/display/list/Graphics.h"

namespace platform {

// A vector drawing without children. It is hit by the pointer, but the event goes to the
// nearest interactive ancestor.
class Shape : public DisplayObject {
public:
    // Makes the class known by name; run once by the boot.
    static void registerClass();

    Shape();

    const Ref<Graphics>& get_graphics() const { return _graphics; }

    std::string toString() const override { return "[object Shape]"; }

protected:
    Rectangle contentBounds() const override;
    bool hitTestContent(double localX, double localY) const override;
    void emitContent(RenderList& list, const RenderState& state) const override;

private:
    Ref<Graphics> _graphics;
};

}  // namespace platform
