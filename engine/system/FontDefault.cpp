/*
 * Loads the default font from the block named by resourceName, which is read at each construction,
 * and registers the class with a no-argument constructor.
 */
#include "engine/system/FontDefault.h"

#include "engine/system/KsAssets.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

FontDefault::FontDefault() : EmbeddedFont(resourceName, KsAssets::FONT_DEFAULT) {}

void FontDefault::registerClass() {
    platform::ClassInfo::define<FontDefault>("kestrel.system._KsAssets.FontDefault")
        .parent<platform::Font>()
        .staticField("resourceName", &FontDefault::resourceName)
        .constructor<>();
}

}  // namespace kestrel
