/*
 * Exposes the two order constants and byValues by name; byY, a template, is not registered.
 */
#include "engine/math/util/KsSort.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

void KsSort::registerClass() {
    platform::ClassInfo::define<KsSort>("kestrel.util.KsSort")
        .staticField("ASCENDING", &KsSort::ASCENDING)
        .staticField("DESCENDING", &KsSort::DESCENDING)
        .staticMethod("byValues", &KsSort::byValues)
        .noFactory();
}

}  // namespace kestrel
