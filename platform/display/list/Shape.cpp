/*
 * A childless display object whose bounds, hit test and drawing all come from the one Graphics it
 * creates on construction. Only a getter exposes it, so the drawing object is never replaced.
 */
#include "platform/display/list/Shape.h"

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Tilesheet.h"
#include "platform/display/renderer/RenderList.h"
#include "platform/runtime/ClassBuilder.h"

namespace platform {

// _graphics is set here and never reassigned, which lets the methods below dereference it without
// a null check.
Shape::Shape() : _graphics(make<Graphics>()) {}

Rectangle Shape::contentBounds() const { return _graphics->getBounds(); }

// The point is already in the shape's own coordinates, the ones its drawing was recorded in.
bool Shape::hitTestContent(double localX, double localY) const {
    return _graphics->hitTestLocal(localX, localY);
}

void Shape::emitContent(RenderList& list, const RenderState& state) const {
    list.addGraphics(_graphics, state);
}

void Shape::registerClass() {
    ClassInfo::define<Shape>("platform.display.Shape").parent<DisplayObject>();
}

}  // namespace platform
