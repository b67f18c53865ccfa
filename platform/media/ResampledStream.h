#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioSource.h"

namespace platform {

// Decodes on demand and converts the decoder's rate to the mixer's by linear interpolation.
// Positions are tracked in whole numbers (a phase counted in output-rate units), so the output
// length and every seek land on exactly the same frames however the reads are split.
class ResampledStream : public AudioSource {
public:
    static constexpr int OUTPUT_RATE = 44100;

    explicit ResampledStream(std::unique_ptr<AudioDecoder> decoder);

    int read(float* out, int frames) override;
    bool seek(std::int64_t frame) override;
    std::int64_t frameCount() const override { return _frameCount; }

private:
    int interpolate(float* out, int frames);
    // Makes the frame after the cursor available unless the decoder has ended.
    void fillAhead();

    std::unique_ptr<AudioDecoder> _decoder;
    const std::int64_t _sourceRate;
    std::int64_t _frameCount;
    std::vector<float> _buffer;  // decoded source frames, interleaved
    std::int64_t _buffered = 0;  // frames in _buffer
    std::int64_t _cursor = 0;    // source frame under the current output frame
    std::int64_t _phase = 0;     // distance past the cursor, in 1/OUTPUT_RATE of a source frame
    bool _ended = false;
};

}  // namespace platform
