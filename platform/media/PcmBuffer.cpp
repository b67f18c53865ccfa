#include "platform/media/PcmBuffer.h"

#include "platform/media/ResampledStream.h"

namespace platform {

std::shared_ptr<const PcmBuffer> PcmBuffer::decode(std::unique_ptr<AudioDecoder> decoder) {
    if (!decoder) return nullptr;
    ResampledStream stream(std::move(decoder));
    std::vector<float> samples;
    std::int64_t expected = stream.frameCount();
    if (expected > 0) samples.reserve(static_cast<std::size_t>(expected) * 2);

    constexpr int CHUNK = 4096;
    float chunk[CHUNK * 2];
    while (int got = stream.read(chunk, CHUNK)) samples.insert(samples.end(), chunk, chunk + 2 * got);
    return std::make_shared<const PcmBuffer>(std::move(samples));
}

}  // namespace platform
