/*
 * Sizes the bitmap to the fallback dimensions first, then loads the named embedded resource's
 * bytes into it when a resource of that name is found.
 */
#include "engine/debug/EmbeddedIcon.h"

#include "platform/runtime/ByteArray.h"
#include "platform/system/EmbeddedResources.h"

namespace kestrel {

EmbeddedIcon::EmbeddedIcon(const char* resourceName, int fallbackWidth, int fallbackHeight)
    : platform::BitmapData(fallbackWidth, fallbackHeight, true, -1) {
    platform::Ref<platform::ByteArray> bytes = platform::EmbeddedResources::lookup(resourceName);
    if (bytes) loadFromBytes(*bytes);
}

}  // namespace kestrel
