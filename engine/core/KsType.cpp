/*
 * Lists the five KsType kind numbers in the name registry under "kestrel.KsType", through a class
 * that has no instances and no factory.
 */
#include "engine/core/KsType.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

namespace {
// KsType has no instances; the registry only lists its constants.
class KsTypeClass : public platform::Object {};
}  // namespace

void KsType::registerClass() {
    // Function-local statics give each registered field an address that lasts the whole run.
    static int none = NONE, object = OBJECT, group = GROUP, tilemap = TILEMAP,
               spriteGroup = SPRITEGROUP;
    platform::ClassInfo::define<KsTypeClass>("kestrel.KsType")
        .staticField("NONE", static_cast<const int*>(&none))
        .staticField("OBJECT", static_cast<const int*>(&object))
        .staticField("GROUP", static_cast<const int*>(&group))
        .staticField("TILEMAP", static_cast<const int*>(&tilemap))
        .staticField("SPRITEGROUP", static_cast<const int*>(&spriteGroup))
        .noFactory();
}

}  // namespace kestrel
