/*
 * Binds each of the five drawing-style fields to the name it is reached by, under the class name
 * given to define.
 */
#include "engine/graphics/util/DrawStyle.h"

#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

// Outside code reaches these members through the listed strings, so renaming a string changes what
// that code must ask for.
void DrawStyle::registerClass() {
    platform::ClassInfo::define<DrawStyle>("kestrel.util.DrawStyle")
        .field("matrix", &DrawStyle::matrix)
        .field("colorTransform", &DrawStyle::colorTransform)
        .field("blendMode", &DrawStyle::blendMode)
        .field("clipRect", &DrawStyle::clipRect)
        .field("smoothing", &DrawStyle::smoothing);
}

}  // namespace kestrel
