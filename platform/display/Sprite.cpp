/*
 * A container display object that also owns a Graphics: content bounds and hit tests come from
 * that Graphics, while emitting records the Graphics and then hands over to the container's own
 * emit for its children.
 */
#include "platform/display/Sprite.h"

#include "platform/display/BitmapData.h"
#include "platform/display/RenderList.h"
#include "platform/display/Tilesheet.h"
#include "platform/runtime/ClassBuilder.h"

namespace platform {

Sprite::Sprite() : _graphics(make<Graphics>()) {}

Rectangle Sprite::contentBounds() const { return _graphics->getBounds(); }

bool Sprite::hitTestContent(double localX, double localY) const {
    return _graphics->hitTestLocal(localX, localY);
}

void Sprite::emitContent(RenderList& list, const RenderState& state) const {
    list.addGraphics(_graphics, state);
    // Runs after the Graphics is added, so the children's commands follow it in painting order and
    // draw over it.
    DisplayObjectContainer::emitContent(list, state);
}

void Sprite::registerClass() {
    ClassInfo::define<Sprite>("platform.display.Sprite").parent<DisplayObjectContainer>();
}

}  // namespace platform
