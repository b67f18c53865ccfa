// Feeds arbitrary text to the atlas reader fromTexturePackerJson, the way a damaged or hostile
// atlas file reaches it.
#include "tests/fuzz/AtlasFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return atlasfuzz::readOne(&kestrel::KsAtlasFrames::fromTexturePackerJson, data, size);
}
