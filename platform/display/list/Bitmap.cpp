/*
 * Content hooks for a display object that shows a BitmapData: bounds are the data's rect, or empty
 * without data; a hit test is a bounds check; and a bitmap command is recorded only when the data
 * has pixels, using this object's smoothing flag.
 */
#include "platform/display/list/Bitmap.h"

#include "platform/display/renderer/RenderList.h"
#include "platform/runtime/ClassBuilder.h"

namespace platform {

Rectangle Bitmap::contentBounds() const {
    if (!_bitmapData) return Rectangle();
    return _bitmapData->get_rect();
}

bool Bitmap::hitTestContent(double localX, double localY) const {
    return contentBounds().contains(localX, localY);
}

void Bitmap::emitContent(RenderList& list, const RenderState& state) const {
    if (_bitmapData && _bitmapData->hasPixels()) list.addBitmap(_bitmapData, state, smoothing);
}

void Bitmap::registerClass() {
    ClassInfo::define<Bitmap>("platform.display.Bitmap")
        .parent<DisplayObject>()
        .property("bitmapData", &Bitmap::get_bitmapData, &Bitmap::set_bitmapData);
}

}  // namespace platform
