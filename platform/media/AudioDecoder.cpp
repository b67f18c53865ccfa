#include "platform/media/AudioDecoder.h"

#include <cstring>

#include "platform/media/OggDecoder.h"
#include "platform/media/WavDecoder.h"

namespace platform {

std::unique_ptr<AudioDecoder> AudioDecoder::open(std::unique_ptr<ByteSource> source,
                                                 std::string* problem) {
    char magic[4] = {};
    const bool sniffed = source && source->readExact(magic, sizeof magic) && source->seek(0);
    if (sniffed && std::memcmp(magic, "RIFF", 4) == 0)
        return WavDecoder::open(std::move(source), problem);
    if (sniffed && std::memcmp(magic, "OggS", 4) == 0)
        return OggDecoder::open(std::move(source), problem);
    if (problem) *problem = NOT_AUDIO;
    return nullptr;
}

}  // namespace platform
