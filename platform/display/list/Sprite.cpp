/*
 * A container with its own Graphics, created on construction and never replaced. Its content
 * bounds and content hit test come from the drawing alone. emitContent adds the drawing before the
 * container's own output, so the children paint over it.
 */
#include "platform/display/list/Sprite.h"

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Tilesheet.h"
#include "platform/display/renderer/RenderList.h"
#include "platform/runtime/ClassBuilder.h"

namespace platform {

Sprite::Sprite() : _graphics(make<Graphics>()) {}

Rectangle Sprite::contentBounds() const { return _graphics->getBounds(); }

bool Sprite::hitTestContent(double localX, double localY) const {
    return _graphics->hitTestLocal(localX, localY);
}

void Sprite::emitContent(RenderList& list, const RenderState& state) const {
    // The order matters here: the drawing's commands go into the list first, so the children
    // emitted next are drawn on top of it.
    list.addGraphics(_graphics, state);
    DisplayObjectContainer::emitContent(list, state);
}

void Sprite::registerClass() {
    ClassInfo::define<Sprite>("platform.display.Sprite").parent<DisplayObjectContainer>();
}

}  // namespace platform
