/*
 * Keeps the base hit test but reports this object as the target, and no hit at all when
 * mouseEnabled is off.
 */
#include "platform/display/InteractiveObject.h"

namespace platform {

MouseHit InteractiveObject::findMouseTarget(double stageX, double stageY,
                                            const Matrix& parentWorld) {
    const MouseHit hit = DisplayObject::findMouseTarget(stageX, stageY, parentWorld);
    if (!hit.hit || !_mouseEnabled) return {};
    return {true, this};
}

}  // namespace platform
