#pragma once

#include <cstdint>
#include <memory>

#include "platform/media/AudioSource.h"

namespace platform {

// One playback inside the mixer: a source, where its passes start, how many passes remain,
// its gains and what the last mix measured. Every member is read and written only under the
// mixer's lock (the audio thread mixes while the main thread starts, stops and queries).
class Voice {
public:
    Voice(std::uint64_t id, std::unique_ptr<AudioSource> source, std::int64_t passStart, int loops);

    // Adds up to `frames` frames into `bus` (interleaved stereo), looping back to the pass start
    // while loops remain. `scratch` holds at least 2 * frames floats. Returns frames rendered.
    int render(float* bus, int frames, float* scratch);

    // Gains for a volume and a balance pan: the side away from the pan is turned down linearly.
    void setTransform(double volume, double pan);
    void resetPeaks() { _peakLeft = _peakRight = 0; }
    void finish();

    std::uint64_t id() const { return _id; }
    std::int64_t frame() const { return _frame; }
    bool finished() const { return _finished; }
    float peakLeft() const { return _peakLeft; }
    float peakRight() const { return _peakRight; }
    float gainLeft() const { return _gainLeft; }
    float gainRight() const { return _gainRight; }

private:
    void accumulate(float* bus, const float* samples, int frames);
    bool loopBack();
    bool reachedEnd() const;

    std::uint64_t _id;
    std::unique_ptr<AudioSource> _source;
    std::int64_t _passStart;
    std::int64_t _frame;
    int _loopsLeft;
    float _gainLeft = 1;
    float _gainRight = 1;
    float _peakLeft = 0;
    float _peakRight = 0;
    bool _finished = false;
};

}  // namespace platform
