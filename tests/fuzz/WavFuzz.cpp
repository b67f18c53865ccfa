// WAV files through the sound decoders (see AudioFuzzTarget.h).
#include "AudioFuzzTarget.h"
#include "platform/media/WavDecoder.h"

namespace {

// Fits the opener signature that decodeOne takes, passing the byte source and the problem slot
// straight to the WAV decoder.
std::unique_ptr<platform::AudioDecoder> openWav(std::unique_ptr<platform::ByteSource> source,
                                                std::string* problem) {
    return platform::WavDecoder::open(std::move(source), problem);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Answers whatever decodeOne answers for this input opened as WAV.
    return audiofuzz::decodeOne(&openWav, data, size);
}
