#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioDecoder;

// A whole sound decoded into interleaved stereo float frames at the mixer's rate.
// Shared read-only between the sound that loaded it and every voice playing it.
class PcmBuffer {
public:
    // The longest sound decoded whole: 10 minutes at 44100 Hz, 212 MB of samples. Longer
    // sounds are played as music, decoded as they play.
    static constexpr std::int64_t MAX_FRAMES = 10 * 60 * 44100;
    static constexpr const char* OUT_OF_MEMORY =
        "the sound is too large to decode: memory ran out while decoding it";

    PcmBuffer() = default;
    explicit PcmBuffer(std::vector<float> samples) : _samples(std::move(samples)) {}

    // Decodes everything the decoder gives, converting the rate as it goes. Null when the sound
    // would take more than `maxFrames` frames (known from its header, or found on the way) or
    // memory runs out; then `problem`, when given, says which.
    static std::shared_ptr<const PcmBuffer> decode(std::unique_ptr<AudioDecoder> decoder,
                                                   std::string* problem = nullptr,
                                                   std::int64_t maxFrames = MAX_FRAMES);

    std::int64_t frameCount() const { return static_cast<std::int64_t>(_samples.size() / 2); }
    const float* frames() const { return _samples.data(); }

private:
    std::vector<float> _samples;
};

}  // namespace platform
