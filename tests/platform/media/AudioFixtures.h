#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Sound data made by the tests themselves: WAV bytes in any sample format and Ogg Vorbis bytes
// encoded with libvorbisenc, plus the signals that fill them.
namespace audiotest {

using Bytes = std::vector<std::uint8_t>;
using Tags = std::vector<std::pair<std::string, std::string>>;

enum class SampleFormat { U8, S16, S24, S32, F32, F64 };

struct WavLayout {
    SampleFormat format = SampleFormat::S16;
    int channels = 2;
    int rate = 44100;
    bool extensible = false;
    Tags tags;  // written as a LIST/INFO chunk after the data (TITLE -> INAM, ARTIST -> IART)
};

// The bytes with `more` put in at `offset`, and the 32-bit sizes at `sizesAt` (of the RIFF
// header and the chunks around the place) grown to match.
Bytes inserted(Bytes bytes, std::size_t offset, const Bytes& more,
               std::initializer_list<std::size_t> sizesAt);
// `count` chunk headers of the id (four letters) and size 0, one after another.
Bytes emptyChunks(const char* id, int count);

// `samples` holds channels x frames values in [-1, 1], interleaved.
Bytes makeWav(const WavLayout& layout, const std::vector<double>& samples);
Bytes makeOgg(int rate, int channels, const std::vector<double>& samples, const Tags& tags = {});
// The Ogg Vorbis bytes with the rate in their identification header replaced (and the page's
// checksum made to match), for rates that no encoder accepts.
Bytes withVorbisRate(Bytes ogg, std::uint32_t rate);
// `count` copies of the Ogg bytes one after another, each its own stream (a serial number of
// its own, checksums made to match): a chain, as a recorder that splits tracks writes it.
Bytes chainedOgg(const Bytes& ogg, int count);

// Interleaved signals: the same value on every channel.
std::vector<double> constant(double value, int frames, int channels = 2);
std::vector<double> sine(double hertz, double amplitude, int rate, int frames, int channels = 2);
// A ramp 0, 1/frames, 2/frames ... on every channel, to see positions and resampling.
std::vector<double> ramp(int frames, int channels = 2);

// A fresh file under the test temp folder holding `bytes`; returns its path.
std::string writeTempFile(const std::string& name, const Bytes& bytes);

// The budget of decoded sound set to `bytes` while this lives.
class SoundBudgetOf {
public:
    explicit SoundBudgetOf(std::int64_t bytes);
    ~SoundBudgetOf();
    SoundBudgetOf(const SoundBudgetOf&) = delete;
    SoundBudgetOf& operator=(const SoundBudgetOf&) = delete;

private:
    std::int64_t _before;
};

}  // namespace audiotest
