#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/media/AudioSource.h"
#include "platform/media/Voice.h"

namespace platform {

// Mixes every playing voice into 44100 Hz stereo float32 frames.
//
// Two threads meet here. The audio device's callback (or a test, or the headless clock) calls
// mix(); everything else (starting, stopping, querying, delivering completions) runs on the main
// thread. The voices and the list of finished voices are guarded by one mutex, held for one
// mix() call or one short query. Completion handlers are never run by mix(): it only records
// which voices ended, and dispatchCompletions() runs their handlers later on the main thread,
// once per frame, so listeners never see another thread.
class Mixer {
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int CHANNELS = 2;
    // Far above what a busy scene needs (the battle's finale overlaps about ninety explosions);
    // a start beyond it is refused, as when a device runs out of voices.
    static constexpr int MAX_VOICES = 512;

    // What the main thread may read of a voice.
    struct VoiceStatus {
        std::int64_t frame = 0;
        float peakLeft = 0;
        float peakRight = 0;
        bool finished = true;
    };

    // The process's mixer.
    static Mixer& instance();

    // Starts a voice at `startFrame` that plays its pass `loops` more times after the first.
    // `onComplete` runs on the main thread, from dispatchCompletions(), once the voice ends by
    // itself (never after stop()). Null when MAX_VOICES are already playing.
    std::shared_ptr<Voice> start(std::unique_ptr<AudioSource> source, std::int64_t startFrame,
                                 int loops, double volume, double pan,
                                 std::function<void()> onComplete);
    // Silences the voice at once; its completion handler is dropped.
    void stop(const std::shared_ptr<Voice>& voice);
    void setTransform(const std::shared_ptr<Voice>& voice, double volume, double pan);
    VoiceStatus status(const std::shared_ptr<Voice>& voice) const;
    int voiceCount() const;

    // Writes `frames` mixed frames to `out` (interleaved left/right), passed through the
    // SoftLimiter: unchanged up to its threshold, and never reaching +-1.
    void mix(float* out, int frames);
    // The audio device's callback, in SDL's shape: userdata unused, `length` in bytes of float32
    // stereo frames.
    static void audioCallback(void* userdata, unsigned char* stream, int length);

    // Headless: mixes (and discards) as many frames as `ms` milliseconds of the driven clock
    // hold, carrying fractions to the next call, so positions and ends follow that clock.
    void advance(double ms);

    // Main thread: runs the handlers of the voices that ended, and then the tasks posted since
    // the last call, in the order they came.
    void dispatchCompletions();
    // Main thread: runs `task` at the next dispatchCompletions() (used for load events, so a
    // listener added right after a load still hears them).
    void post(std::function<void()> task);

    // Stops every voice and drops every pending handler and task (for tests and shutdown).
    void reset();

private:
    Mixer() = default;
    void mixBlock(float* out, int frames);

    static constexpr int BLOCK_FRAMES = 1024;

    mutable std::mutex _lock;
    // Guarded by _lock.
    std::vector<std::shared_ptr<Voice>> _voices;
    std::vector<std::uint64_t> _ended;
    float _scratch[BLOCK_FRAMES * CHANNELS];
    // Main thread only.
    std::uint64_t _nextId = 1;
    std::unordered_map<std::uint64_t, std::function<void()>> _handlers;
    std::vector<std::function<void()>> _posted;
    double _pendingFrames = 0;
    std::vector<float> _discard;
};

}  // namespace platform
