#include "platform/media/PcmBuffer.h"

#include <algorithm>

#include "platform/media/ResampledStream.h"

namespace platform {

std::shared_ptr<const PcmBuffer> PcmBuffer::decode(std::unique_ptr<AudioDecoder> decoder) {
    if (!decoder) return nullptr;
    ResampledStream stream(std::move(decoder));
    std::vector<float> samples;
    // The header's length only sizes the first allocation, and only up to a bound: a damaged
    // header may claim far more than the data holds.
    constexpr std::int64_t MAX_RESERVED_FRAMES = 1 << 22;
    std::int64_t expected = std::min(stream.frameCount(), MAX_RESERVED_FRAMES);
    if (expected > 0) samples.reserve(static_cast<std::size_t>(expected) * 2);

    constexpr int CHUNK = 4096;
    float chunk[CHUNK * 2];
    while (int got = stream.read(chunk, CHUNK))
        samples.insert(samples.end(), chunk, chunk + 2 * got);
    return std::make_shared<const PcmBuffer>(std::move(samples));
}

}  // namespace platform
