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
    // How much of the data open() looks at: the whole of it, so that damage() can tell what is
    // wrong (the pages are all read), or only what decoding needs, for data that was checked
    // before.
    enum class Check { WholeFile, HeadersOnly };

    // The streams of a chain that are played (a file may hold streams one after another, as a
    // recorder that splits tracks writes them). libvorbisfile looks through every stream of a
    // chain, many times over, whenever it opens one (it reads a chain of a thousand short
    // streams 26 times over), and a sound played as music is opened at every playback.
    static constexpr int MAX_CHAINED_STREAMS = 16;

    // Null when the data is not a readable Vorbis stream; then `problem`, when given, says
    // what is wrong. A stream that is cut short or has damaged pages still opens, its
    // damage() telling so, and gives what can be decoded.
    // With Check::HeadersOnly the pages are not all read beforehand, and damage() stays empty.
    // With Check::WholeFile the streams of a chain past MAX_CHAINED_STREAMS are left out, and
    // damage() says so.
    static std::unique_ptr<OggDecoder> open(std::unique_ptr<ByteSource> source,
                                            std::string* problem = nullptr,
                                            Check check = Check::WholeFile);
    ~OggDecoder() override;

    int sampleRate() const override { return _sampleRate; }
    std::int64_t frameCount() const override { return _frameCount; }
    int read(float* out, int frames) override;
    bool seek(std::int64_t frame) override;
    // Opens the same streams again, reading only their headers.
    Reopener reopener() const override;

private:
    struct Vorbis;  // keeps libvorbisfile's types out of this header

    explicit OggDecoder(std::unique_ptr<ByteSource> source);
    // The source, or its first `kept` bytes when that is not -1.
    static std::unique_ptr<ByteSource> playedPart(std::unique_ptr<ByteSource> source,
                                                  std::int64_t kept);
    void readComments();

    std::unique_ptr<ByteSource> _source;
    std::unique_ptr<Vorbis> _vorbis;
    int _sampleRate = 0;
    std::int64_t _frameCount = -1;
    std::int64_t _kept = -1;  // the bytes played of a longer chain, or -1: all of them
};

}  // namespace platform
