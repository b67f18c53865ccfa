#include "platform/media/PcmBuffer.h"

#include <algorithm>
#include <new>

#include "platform/media/ResampledStream.h"

namespace platform {

namespace {

std::shared_ptr<const PcmBuffer> refuse(std::string* problem, std::string why) {
    if (problem) *problem = std::move(why);
    return nullptr;
}

std::string tooLong(std::int64_t maxFrames) {
    return "the sound is too long to decode whole (longer than " +
           std::to_string(maxFrames / ResampledStream::OUTPUT_RATE) + " seconds)";
}

std::shared_ptr<const PcmBuffer> decodeWithin(ResampledStream& stream, std::string* problem,
                                              std::int64_t maxFrames) {
    // Refused before any decoding when the header tells; a header that claims less than the
    // data holds is caught on the way.
    if (stream.frameCount() > maxFrames) return refuse(problem, tooLong(maxFrames));
    std::vector<float> samples;
    // The header's length only sizes the first allocation, and only up to a bound: a damaged
    // header may claim far more than the data holds.
    constexpr std::int64_t MAX_RESERVED_FRAMES = 1 << 22;
    std::int64_t expected = std::min(stream.frameCount(), MAX_RESERVED_FRAMES);
    if (expected > 0) samples.reserve(static_cast<std::size_t>(expected) * 2);

    constexpr int CHUNK = 4096;
    float chunk[CHUNK * 2];
    while (int got = stream.read(chunk, CHUNK)) {
        if (static_cast<std::int64_t>(samples.size() / 2) + got > maxFrames)
            return refuse(problem, tooLong(maxFrames));
        samples.insert(samples.end(), chunk, chunk + 2 * got);
    }
    return std::make_shared<const PcmBuffer>(std::move(samples));
}

}  // namespace

std::shared_ptr<const PcmBuffer> PcmBuffer::decode(std::unique_ptr<AudioDecoder> decoder,
                                                   std::string* problem, std::int64_t maxFrames) {
    if (!decoder) return nullptr;
    // What the limit leaves may still be more than the machine has to give.
    try {
        ResampledStream stream(std::move(decoder));
        return decodeWithin(stream, problem, maxFrames);
    } catch (const std::bad_alloc&) {
        return refuse(problem, OUT_OF_MEMORY);
    }
}

}  // namespace platform
