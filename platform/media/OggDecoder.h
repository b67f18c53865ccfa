#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/AudioDecoder.h"

namespace platform {

// Ogg Vorbis through libvorbisfile, reading its pages from a file or a memory block as needed.
// The Vorbis comments supply the tags.
class OggDecoder : public AudioDecoder {
public:
    // Null when the data is not a readable Vorbis stream; then `problem`, when given, says
    // what is wrong. A stream that is cut short or has damaged pages still opens, its
    // damage() telling so, and gives what can be decoded.
    // With Check::HeadersOnly the pages are not all read beforehand, and damage() stays empty.
    static std::unique_ptr<OggDecoder> open(std::unique_ptr<ByteSource> source,
                                            std::string* problem = nullptr,
                                            Check check = Check::WholeFile);
    ~OggDecoder() override;

    int sampleRate() const override { return _sampleRate; }
    std::int64_t frameCount() const override { return _frameCount; }
    int read(float* out, int frames) override;
    bool seek(std::int64_t frame) override;

private:
    struct Vorbis;  // keeps libvorbisfile's types out of this header

    explicit OggDecoder(std::unique_ptr<ByteSource> source);
    void readComments();

    std::unique_ptr<ByteSource> _source;
    std::unique_ptr<Vorbis> _vorbis;
    int _sampleRate = 0;
    std::int64_t _frameCount = -1;
};

}  // namespace platform
