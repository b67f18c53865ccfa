#pragma once

#include "platform/display/list/BlendMode.h"
#include "platform/display/renderer/PixelRect.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform {

// Where and how one recorded object is drawn on the target: the object's world matrix
// (local -> target pixels), its combined colour transform (alpha folded into the alpha
// multiplier), its blend mode and the target-pixel clip.
class RenderState {
public:
    Matrix matrix;
    ColorTransform colorTransform;
    BlendMode blendMode = BlendMode::NORMAL;
    PixelRect clip = PixelRect::unbounded();
    // Forces smoothing on for bitmaps drawn under this state (BitmapData.draw's flag).
    bool smoothing = false;

    // The state of a child placed by `local` and tinted by `localColor` inside this one.
    // A child's own blend mode wins over its parent's unless it is NORMAL.
    RenderState child(const Matrix& local, const ColorTransform& localColor,
                      BlendMode mode = BlendMode::NORMAL) const;
    // Narrows the clip to the target-pixel box around `localRect` seen through `matrix`.
    void clipToLocal(const Rectangle& localRect);
    // Narrows the clip to a rectangle already in target pixels.
    void clipToTarget(const Rectangle& targetRect);
};

}  // namespace platform
