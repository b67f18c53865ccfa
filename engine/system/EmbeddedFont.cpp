/*
 * Copies the embedded block into a buffer and loads it under the given family name; a missing
 * block loads nothing.
 */
#include "engine/system/EmbeddedFont.h"

#include <cstdint>
#include <vector>

#include "platform/system/EmbeddedResources.h"

namespace kestrel {

EmbeddedFont::EmbeddedFont(const std::string& resourceName, const std::string& familyName) {
    std::vector<std::uint8_t> bytes;
    if (platform::EmbeddedResources::copyInto(resourceName, bytes))
        load(std::move(bytes), familyName);
}

}  // namespace kestrel
