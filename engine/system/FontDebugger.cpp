/*
 * Loads the debugger font from the block named by resourceName, which is read at each
 * construction, and registers the class with a no-argument constructor.
 */
#include "engine/system/FontDebugger.h"

#include "engine/system/KsAssets.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

FontDebugger::FontDebugger() : EmbeddedFont(resourceName, KsAssets::FONT_DEBUGGER) {}

void FontDebugger::registerClass() {
    platform::ClassInfo::define<FontDebugger>("kestrel.system._KsAssets.FontDebugger")
        .parent<platform::Font>()
        .staticField("resourceName", &FontDebugger::resourceName)
        .constructor<>();
}

}  // namespace kestrel
