/*
 * Registers the harmony's three colours as named fields under the class name given to define, so
 * the record can be reached by name.
 */
#include "engine/graphics/util/ColorHarmony.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

void ColorHarmony::registerClass() {
    platform::ClassInfo::define<ColorHarmony>("kestrel.util.ColorHarmony")
        .field("original", &ColorHarmony::original)
        .field("warmer", &ColorHarmony::warmer)
        .field("colder", &ColorHarmony::colder);
}

}  // namespace kestrel
