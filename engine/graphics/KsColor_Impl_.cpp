/*
 * Gives KsColor_Impl_ a registerClass that registers nothing by name.
 */
#include "engine/graphics/KsColor_Impl_.h"

namespace kestrel {

void KsColor_Impl_::registerClass() {}

}  // namespace kestrel
