/*
 * Builds the bitmap at the given size and fill first; when the named embedded block exists, its
 * bytes are then loaded over that surface.
 */
#include "engine/system/EmbeddedBitmapData.h"

#include "platform/runtime/ByteArray.h"
#include "platform/system/EmbeddedResources.h"

namespace kestrel {

EmbeddedBitmapData::EmbeddedBitmapData(const std::string& resourceName, int width, int height,
                                       bool transparent, int fillColor)
    : platform::BitmapData(width, height, transparent, fillColor) {
    if (platform::Ref<platform::ByteArray> bytes =
            platform::EmbeddedResources::lookup(resourceName))
        loadFromBytes(*bytes);
}

}  // namespace kestrel
