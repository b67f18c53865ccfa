/*
 * Registers the triad's three colours as named fields under the class name given to define, so
 * they can be reached by name.
 */
#include "engine/graphics/util/ColorTriad.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

void ColorTriad::registerClass() {
    platform::ClassInfo::define<ColorTriad>("kestrel.util.ColorTriad")
        .field("color1", &ColorTriad::color1)
        .field("color2", &ColorTriad::color2)
        .field("color3", &ColorTriad::color3);
}

}  // namespace kestrel
