/*
 * Builds the single-line text fields the debugger windows draw with, and registers that builder by
 * name with the same defaults as its C++ signature.
 */
#include "engine/debug/DebuggerUtil.h"

#include "engine/system/KsAssets.h"
#include "platform/display/text/TextField.h"
#include "platform/display/text/TextFormat.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;
using platform::TextField;

Ref<TextField> DebuggerUtil::createTextField(double x, double y, int color, int size) {
    auto field = platform::make<TextField>();
    field->set_x(x);
    field->set_y(y);
    field->set_multiline(false);
    field->set_wordWrap(false);
    field->set_embedFonts(true);
    field->set_selectable(false);
    field->set_defaultTextFormat(
        platform::TextFormat(KsAssets::FONT_DEBUGGER, size, color & 0xFFFFFF));
    // For example, 0x80FF0000 gives red text at alpha 128/255, about 0.5, and the default
    // 0xFFFFFFFF gives opaque white. The mask keeps the result right for negative ints.
    field->set_alpha(static_cast<double>((color >> 24) & 0xFF) / 255.0);
    return field;
}

void DebuggerUtil::registerClass() {
    using platform::Dynamic;
    platform::ClassInfo::define<DebuggerUtil>("kestrel.system.debug.DebuggerUtil")
        .staticMethod(
            "createTextField", &DebuggerUtil::createTextField,
            {Dynamic(0.0), Dynamic(0.0), Dynamic(static_cast<int>(0xFFFFFFFFu)), Dynamic(12)});
}

}  // namespace kestrel
