/*
 * Connects a GL-drawn display object to the frame. emitContent puts the view itself into the
 * render list, and the stage's frame path later calls renderView with the viewport. renderView
 * runs the render function only when one is set and GL is available.
 */
#include "platform/display/list/OpenGLView.h"

#include "platform/display/renderer/RenderList.h"
#include "platform/gl/GLContext.h"
#include "platform/runtime/ClassBuilder.h"

namespace platform {

bool OpenGLView::get_isSupported() { return GLContext::isAvailable(); }

void OpenGLView::renderView(const Rectangle& viewport) const {
    // Both conditions are checked on every call, so an empty callback or a machine without GL
    // simply draws nothing.
    if (_render && GLContext::isAvailable()) _render(viewport);
}

void OpenGLView::emitContent(RenderList& list, const RenderState& state) const {
    // emitContent is const, but the list takes a non-const counted reference to the view.
    list.addView(Ref<OpenGLView>(const_cast<OpenGLView*>(this)), state);
}

void OpenGLView::registerClass() {
    ClassInfo::define<OpenGLView>("platform.display.OpenGLView")
        .parent<DisplayObject>()
        .staticProperty("isSupported", &OpenGLView::get_isSupported);
}

}  // namespace platform
