/*
 * Chooses a decoder from the first four bytes and words the rejected-rate message the decoders
 * share.
 */
#include "platform/media/AudioDecoder.h"

#include <cstring>

#include "platform/media/OggDecoder.h"
#include "platform/media/WavDecoder.h"

namespace platform {

std::unique_ptr<AudioDecoder> AudioDecoder::open(std::unique_ptr<ByteSource> source,
                                                 std::string* problem) {
    char magic[4] = {};
    // Needs four bytes and a rewind to offset 0, so the chosen decoder parses from the start; a
    // null source, one shorter than four bytes or one that will not seek back ends in NOT_AUDIO.
    const bool sniffed = source && source->readExact(magic, sizeof magic) && source->seek(0);
    if (sniffed && std::memcmp(magic, "RIFF", 4) == 0)
        return WavDecoder::open(std::move(source), problem);
    if (sniffed && std::memcmp(magic, "OggS", 4) == 0)
        return OggDecoder::open(std::move(source), problem);
    if (problem) *problem = NOT_AUDIO;
    return nullptr;
}

std::string AudioDecoder::rateProblem(const std::string& format, std::int64_t rate) {
    // Both bounds are accepted; 999 gives "the WAV sample rate 999 Hz is not supported (only 1000
    // to 1000000 Hz)".
    if (rate >= MIN_SAMPLE_RATE && rate <= MAX_SAMPLE_RATE) return "";
    return "the " + format + " sample rate " + std::to_string(rate) +
           " Hz is not supported (only " + std::to_string(MIN_SAMPLE_RATE) + " to " +
           std::to_string(MAX_SAMPLE_RATE) + " Hz)";
}

}  // namespace platform
