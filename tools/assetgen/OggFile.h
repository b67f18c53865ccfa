#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/AudioClip.h"

namespace assetgen {

// Ogg Vorbis encoding at a fixed quality with a fixed stream serial number, so equal clips give
// equal bytes.
class OggFile {
public:
    static std::vector<std::uint8_t> encode(const AudioClip& clip, float quality = 0.4f);
};

}  // namespace assetgen
