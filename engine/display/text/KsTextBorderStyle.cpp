/*
 * Registers the four border styles under one qualified name, listing their names in the order the
 * enum declares them.
 */
#include "engine/display/text/KsTextBorderStyle.h"

#include "platform/runtime/EnumInfo.h"

namespace kestrel {

void registerKsTextBorderStyle() {
    platform::EnumInfo::definePlain<KsTextBorderStyle>(
        "kestrel.text.KsTextBorderStyle", {"NONE", "SHADOW", "OUTLINE", "OUTLINE_FAST"})
        .qualifiedText();
}

}  // namespace kestrel
