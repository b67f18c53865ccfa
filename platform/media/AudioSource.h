#pragma once

#include <cstdint>

namespace platform {

// What a playing voice pulls from: stereo float frames at the mixer's rate.
class AudioSource {
public:
    virtual ~AudioSource() = default;

    // Fills `out` with up to `frames` interleaved frames; fewer only at the end, 0 past it.
    virtual int read(float* out, int frames) = 0;
    // Moves to a frame of the output timeline; false when that is not possible.
    virtual bool seek(std::int64_t frame) = 0;
    // Length in output frames, or -1 when unknown.
    virtual std::int64_t frameCount() const = 0;
};

}  // namespace platform
