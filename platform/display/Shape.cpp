/*
 * A display object whose content is only its own Graphics, created in the constructor: bounds, hit
 * tests and recorded render commands all delegate to it, and registration names the class with
 * DisplayObject as parent.
 */
#include "platform/display/Shape.h"

#include "platform/display/BitmapData.h"
#include "platform/display/RenderList.h"
#include "platform/display/Tilesheet.h"
#include "platform/runtime/ClassBuilder.h"

namespace platform {

Shape::Shape() : _graphics(make<Graphics>()) {}

Rectangle Shape::contentBounds() const { return _graphics->getBounds(); }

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
