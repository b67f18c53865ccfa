#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class AudioDecoder;

// A whole sound decoded into interleaved stereo float frames at the mixer's rate.
// Shared read-only between the sound that loaded it and every voice playing it.
class PcmBuffer {
public:
    PcmBuffer() = default;
    explicit PcmBuffer(std::vector<float> samples) : _samples(std::move(samples)) {}

    // Decodes everything the decoder gives, converting the rate as it goes.
    static std::shared_ptr<const PcmBuffer> decode(std::unique_ptr<AudioDecoder> decoder);

    std::int64_t frameCount() const { return static_cast<std::int64_t>(_samples.size() / 2); }
    const float* frames() const { return _samples.data(); }

private:
    std::vector<float> _samples;
};

}  // namespace platform
