#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioDecoder;

// A whole sound decoded into interleaved stereo float frames at the mixer's rate.
// Shared read-only between the sound that loaded it and every voice playing it.
//
// Every buffer counts the memory of its samples in the DecodedSoundBudget while it lives; one
// that is decoded takes it from the budget as it grows, and is refused when the budget cannot
// give it.
class PcmBuffer {
public:
    // The longest sound decoded whole: 10 minutes at 44100 Hz, 212 MB of samples. Longer
    // sounds are played as music, decoded as they play.
    static constexpr std::int64_t MAX_FRAMES = 10 * 60 * 44100;
    static constexpr const char* OUT_OF_MEMORY =
        "the sound is too large to decode: memory ran out while decoding it";

    // Why a decode gave no buffer.
    enum class Refusal {
        None,
        Undecodable,  // no decoder
        TooLong,      // more than the frames allowed
        OverBudget,   // the DecodedSoundBudget cannot hold it beside the sounds held
        OutOfMemory,  // the machine could not give the memory
    };

    PcmBuffer() = default;
    explicit PcmBuffer(std::vector<float> samples);
    ~PcmBuffer();
    PcmBuffer(const PcmBuffer&) = delete;
    PcmBuffer& operator=(const PcmBuffer&) = delete;

    // Decodes everything the decoder gives, converting the rate as it goes. Null when the sound
    // would take more than `maxFrames` frames (known from its header, or found on the way),
    // more memory than the DecodedSoundBudget has left (known from its header before anything
    // is decoded, or found on the way), or memory runs out; then `problem`, when given, says
    // which in words and `refusal`, when given, by kind.
    static std::shared_ptr<const PcmBuffer> decode(std::unique_ptr<AudioDecoder> decoder,
                                                   std::string* problem = nullptr,
                                                   std::int64_t maxFrames = MAX_FRAMES,
                                                   Refusal* refusal = nullptr);

    std::int64_t frameCount() const { return static_cast<std::int64_t>(_samples.size() / 2); }
    const float* frames() const { return _samples.data(); }
    // The bytes its samples take in memory (what it counts in the budget).
    std::int64_t bytesHeld() const { return _budgeted; }

private:
    struct Budgeted {};
    // Samples whose memory, `bytes`, was taken from the budget already.
    PcmBuffer(Budgeted, std::vector<float> samples, std::int64_t bytes)
        : _samples(std::move(samples)), _budgeted(bytes) {}

    std::vector<float> _samples;
    std::int64_t _budgeted = 0;
};

}  // namespace platform
