/*
 * Registers the eight fill directions with the runtime's enum registry under a qualified name,
 * each value paired with its text in declaration order.
 */
#include "engine/extras/ui/KsBarFillDirection.h"

#include "platform/runtime/EnumInfo.h"

namespace kestrel {

void registerKsBarFillDirection() {
    platform::EnumInfo::definePlain<KsBarFillDirection>(
        "kestrel.ui.KsBarFillDirection",
        {"LEFT_TO_RIGHT", "RIGHT_TO_LEFT", "TOP_TO_BOTTOM", "BOTTOM_TO_TOP",
         "HORIZONTAL_INSIDE_OUT", "HORIZONTAL_OUTSIDE_IN", "VERTICAL_INSIDE_OUT",
         "VERTICAL_OUTSIDE_IN"})
        .qualifiedText();
}

}  // namespace kestrel
