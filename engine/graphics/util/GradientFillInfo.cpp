/*
 * Registers the gradient box, the per-colour alphas and the colour stops as named fields of the
 * gradient fill record.
 */
#include "engine/graphics/util/GradientFillInfo.h"

#include "platform/geom/Matrix.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

void GradientFillInfo::registerClass() {
    platform::ClassInfo::define<GradientFillInfo>("kestrel.util.GradientFillInfo")
        .field("matrix", &GradientFillInfo::matrix)
        .field("alpha", &GradientFillInfo::alpha)
        .field("ratio", &GradientFillInfo::ratio);
}

}  // namespace kestrel
