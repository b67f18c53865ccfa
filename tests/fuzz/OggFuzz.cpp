// Ogg Vorbis files through the sound decoders (see AudioFuzzTarget.h).
#include "AudioFuzzTarget.h"
#include "platform/media/OggDecoder.h"

namespace {

std::unique_ptr<platform::AudioDecoder> openOgg(std::unique_ptr<platform::ByteSource> source,
                                                std::string* problem) {
    return platform::OggDecoder::open(std::move(source), problem);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return audiofuzz::decodeOne(&openOgg, data, size);
}
