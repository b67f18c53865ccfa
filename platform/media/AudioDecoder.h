#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/media/ByteSource.h"

namespace platform {

// Turns a compressed or container format into stereo float frames at the file's own rate.
// Mono input is doubled onto both sides; wider layouts keep their front left and right.
class AudioDecoder {
public:
    // Text tags found in the file, keys upper-case ("TITLE", "ARTIST", "ALBUM", "COMMENT",
    // "GENRE", "TRACKNUMBER", "DATE").
    using Tags = std::vector<std::pair<std::string, std::string>>;

    // Opens the same sound on a new source of the same bytes (not null) from what the first
    // open found, without looking through them again: a sound played as music opens its file
    // at each playback, on the game's thread. The decoder it gives tells no tags or damage.
    using Reopener = std::function<std::unique_ptr<AudioDecoder>(std::unique_ptr<ByteSource>)>;

    // Sample rates, in Hz, that a sound may have. Below the floor there is no audio to hear, and
    // bringing it to the mixer's 44100 Hz would multiply it many times over; above the ceiling
    // no recorder works, and the rate conversion's arithmetic stays in range.
    static constexpr int MIN_SAMPLE_RATE = 1000;
    static constexpr int MAX_SAMPLE_RATE = 1'000'000;

    virtual ~AudioDecoder() = default;

    // Picks the decoder from the first bytes (RIFF/WAVE or Ogg Vorbis). Null when the data is
    // of neither kind or its header is malformed; then `problem`, when given, says which.
    static std::unique_ptr<AudioDecoder> open(std::unique_ptr<ByteSource> source,
                                              std::string* problem = nullptr);
    static constexpr const char* NOT_AUDIO = "Sound data is not WAV or Ogg Vorbis, or is damaged.";

    virtual int sampleRate() const = 0;
    // Frames at the native rate, or -1 when the source cannot tell.
    virtual std::int64_t frameCount() const = 0;
    // Fills `out` with up to `frames` interleaved left/right frames; 0 means the end.
    virtual int read(float* out, int frames) = 0;
    // Moves to a native frame; false when the source cannot seek there.
    virtual bool seek(std::int64_t frame) = 0;
    // What opens this sound again on another source of the same bytes.
    virtual Reopener reopener() const = 0;

    const Tags& tags() const { return _tags; }
    // What is wrong with a file that still decodes, as far as it goes (it ends before its
    // header says it does), or empty.
    const std::string& damage() const { return _damage; }

protected:
    // Why a sound at `rate` cannot be played ("the WAV sample rate 1 Hz is not supported ..."),
    // or empty when it can; `format` names the file's kind.
    static std::string rateProblem(const std::string& format, std::int64_t rate);

    Tags _tags;
    std::string _damage;
};

}  // namespace platform
