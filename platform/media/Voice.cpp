#include "platform/media/Voice.h"

#include <algorithm>
#include <cmath>

namespace platform {

Voice::Voice(std::uint64_t id, std::unique_ptr<AudioSource> source, std::int64_t passStart,
             int loops)
    : _id(id),
      _source(std::move(source)),
      _passStart(std::max<std::int64_t>(passStart, 0)),
      _frame(_passStart),
      _loopsLeft(std::max(loops, 0)) {
    // A start beyond the end plays nothing and ends at once.
    if (!_source || !_source->seek(_passStart)) _finished = true;
}

void Voice::setTransform(double volume, double pan) {
    if (!std::isfinite(volume) || volume < 0) volume = 0;
    if (!std::isfinite(pan)) pan = 0;
    pan = std::clamp(pan, -1.0, 1.0);
    _gainLeft = static_cast<float>(volume * (pan > 0 ? 1 - pan : 1));
    _gainRight = static_cast<float>(volume * (pan < 0 ? 1 + pan : 1));
}

int Voice::render(float* bus, int frames, float* scratch) {
    int done = 0;
    while (done < frames && !_finished) {
        int got = _source->read(scratch, frames - done);
        if (got > 0) {
            accumulate(bus + 2 * done, scratch, got);
            _frame += got;
            done += got;
        }
        // A known length ends the pass as soon as it is reached, so the end is not put off
        // to the next mix; an unknown one ends when the source runs dry.
        if (got == 0 || reachedEnd()) {
            if (!loopBack()) _finished = true;
        }
    }
    return done;
}

bool Voice::reachedEnd() const {
    std::int64_t length = _source->frameCount();
    return length >= 0 && _frame >= length;
}

bool Voice::loopBack() {
    // An empty pass would loop forever without advancing: it ends the voice instead.
    bool emptyPass = _frame <= _passStart;
    if (_loopsLeft <= 0 || emptyPass || !_source->seek(_passStart)) return false;
    --_loopsLeft;
    _frame = _passStart;
    return true;
}

void Voice::accumulate(float* bus, const float* samples, int frames) {
    float peakLeft = _peakLeft;
    float peakRight = _peakRight;
    for (int i = 0; i < frames; ++i) {
        float left = samples[2 * i] * _gainLeft;
        float right = samples[2 * i + 1] * _gainRight;
        bus[2 * i] += left;
        bus[2 * i + 1] += right;
        peakLeft = std::max(peakLeft, std::fabs(left));
        peakRight = std::max(peakRight, std::fabs(right));
    }
    _peakLeft = peakLeft;
    _peakRight = peakRight;
}

void Voice::finish() {
    _finished = true;
    resetPeaks();
}

}  // namespace platform
