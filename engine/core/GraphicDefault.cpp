/*
 * Builds the default sprite bitmap from an embedded resource. It also registers the class by name,
 * with a read-only static resourceName property and a four-argument constructor.
 */
#include "engine/core/GraphicDefault.h"

#include "platform/runtime/ByteArray.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/system/EmbeddedResources.h"

namespace kestrel {

GraphicDefault::GraphicDefault(int width, int height, bool transparent, int fillColor)
    : platform::BitmapData(width, height, transparent, fillColor) {
    // The embedded image decides the final size; without it the bitmap keeps the given one.
    if (const platform::Ref<platform::ByteArray> bytes =
            platform::EmbeddedResources::lookup(resourceName)) {
        // The bitmap is made at the given size and fill first. Only when the named resource exists
        // are its decoded bytes loaded over it.
        loadFromBytes(*bytes);
    }
}

void GraphicDefault::registerClass() {
    // The constructor defaults for callers by name are 0 x 0, transparent, and fill -1, the same
    // as the header's C++ defaults.
    platform::ClassInfo::define<GraphicDefault>("kestrel._KsSprite.GraphicDefault")
        .staticProperty(
            "resourceName", +[]() { return std::string(resourceName); })
        .constructor<int, int, bool, int>({platform::Dynamic(0), platform::Dynamic(0),
                                           platform::Dynamic(true), platform::Dynamic(-1)});
}

}  // namespace kestrel
