/*
 * Recording adds the view itself to the render list; when it is drawn, renderView calls the render
 * callback only if one is set and GL is available.
 */
#include "platform/display/OpenGLView.h"

#include "platform/display/RenderList.h"
#include "platform/gl/GLContext.h"

namespace platform {

bool OpenGLView::get_isSupported() { return GLContext::isAvailable(); }

void OpenGLView::renderView(const Rectangle& viewport) const {
    if (_render && GLContext::isAvailable()) _render(viewport);
}

void OpenGLView::emitContent(RenderList& list, const RenderState& state) const {
    list.addView(Ref<OpenGLView>(const_cast<OpenGLView*>(this)), state);
}

}  // namespace platform
