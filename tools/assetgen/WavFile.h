#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/assetgen/AudioClip.h"

namespace assetgen {

// RIFF WAVE, 16-bit PCM.
class WavFile {
public:
    static std::vector<std::uint8_t> encode(const AudioClip& clip);
    // Reads 16-bit PCM WAV bytes; nothing when they are not such a file. A data chunk whose size
    // runs past the end (as streaming writers leave it) is taken to the end of the bytes.
    static std::optional<AudioClip> decode(const std::vector<std::uint8_t>& bytes);
};

}  // namespace assetgen
