/*
 * Adds the mouseEnabled switch to pointer hit-testing and registers the class with that property
 * by name.
 */
#include "platform/display/list/InteractiveObject.h"

#include "platform/runtime/ClassBuilder.h"

namespace platform {

MouseHit InteractiveObject::findMouseTarget(double stageX, double stageY,
                                            const Matrix& parentWorld) {
    const MouseHit hit = DisplayObject::findMouseTarget(stageX, stageY, parentWorld);
    // A hit counts only when mouse events are on, and this object is reported in place of the base
    // test's target.
    if (!hit.hit || !_mouseEnabled) return {};
    return {true, this};
}

void InteractiveObject::registerClass() {
    using I = InteractiveObject;
    ClassInfo::define<I>("platform.display.InteractiveObject")
        .parent<DisplayObject>()
        .property("mouseEnabled", &I::get_mouseEnabled, &I::set_mouseEnabled);
}

}  // namespace platform
