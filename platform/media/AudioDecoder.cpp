#include "platform/media/AudioDecoder.h"

#include <cstring>

#include "platform/media/OggDecoder.h"
#include "platform/media/WavDecoder.h"

namespace platform {

std::unique_ptr<AudioDecoder> AudioDecoder::open(std::unique_ptr<ByteSource> source) {
    if (!source) return nullptr;
    char magic[4] = {};
    bool sniffed = source->readExact(magic, sizeof magic) && source->seek(0);
    if (!sniffed) return nullptr;
    if (std::memcmp(magic, "RIFF", 4) == 0) return WavDecoder::open(std::move(source));
    if (std::memcmp(magic, "OggS", 4) == 0) return OggDecoder::open(std::move(source));
    return nullptr;
}

}  // namespace platform
