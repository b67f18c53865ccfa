#include "platform/media/ResampledStream.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {
constexpr int FILL_FRAMES = 2048;
}

ResampledStream::ResampledStream(std::unique_ptr<AudioDecoder> decoder)
    : _decoder(std::move(decoder)), _sourceRate(_decoder->sampleRate()) {
    std::int64_t source = _decoder->frameCount();
    // An output frame exists for every position i * rate / OUTPUT_RATE that falls on the source.
    // A length too large to convert (only a damaged header claims one) counts as unknown.
    constexpr std::int64_t LARGEST = (INT64_MAX - 1'000'000) / OUTPUT_RATE;
    bool known = source >= 0 && source <= LARGEST;
    _frameCount = known ? (source * OUTPUT_RATE + _sourceRate - 1) / _sourceRate : -1;
}

int ResampledStream::read(float* out, int frames) {
    if (_sourceRate == OUTPUT_RATE) return _decoder->read(out, frames);
    return interpolate(out, frames);
}

int ResampledStream::interpolate(float* out, int frames) {
    int produced = 0;
    while (produced < frames) {
        fillAhead();
        if (_cursor >= _buffered) break;
        // Past the last source frame the tail holds its value rather than inventing a next one.
        std::int64_t next = std::min(_cursor + 1, _buffered - 1);
        float t = static_cast<float>(_phase) / OUTPUT_RATE;
        for (int side = 0; side < 2; ++side) {
            float a = _buffer[2 * _cursor + side];
            float b = _buffer[2 * next + side];
            out[2 * produced + side] = a + (b - a) * t;
        }
        ++produced;
        _phase += _sourceRate;
        _cursor += _phase / OUTPUT_RATE;
        _phase %= OUTPUT_RATE;
    }
    return produced;
}

void ResampledStream::fillAhead() {
    while (!_ended && _cursor + 1 >= _buffered) {
        // Drop what lies behind the cursor, then append a fresh block.
        std::int64_t drop = std::min(_cursor, _buffered);
        _buffer.erase(_buffer.begin(), _buffer.begin() + 2 * drop);
        _buffered -= drop;
        _cursor -= drop;
        _buffer.resize(static_cast<std::size_t>(_buffered + FILL_FRAMES) * 2);
        int got = _decoder->read(_buffer.data() + 2 * _buffered, FILL_FRAMES);
        _buffered += got;
        _buffer.resize(static_cast<std::size_t>(_buffered) * 2);
        if (got == 0) _ended = true;
    }
}

bool ResampledStream::seek(std::int64_t frame) {
    // Rates stay below a million, so the bound keeps frame * rate within range.
    constexpr std::int64_t FARTHEST = INT64_MAX / 1'000'000;
    if (frame < 0 || frame > FARTHEST || (_frameCount >= 0 && frame > _frameCount)) return false;
    if (_sourceRate == OUTPUT_RATE) return _decoder->seek(frame);
    std::int64_t sourceFrame = frame * _sourceRate / OUTPUT_RATE;
    std::int64_t sourceLength = _decoder->frameCount();
    // The last output frames may sit on the held tail, past the final source frame.
    if (sourceLength >= 0) sourceFrame = std::min(sourceFrame, sourceLength);
    if (!_decoder->seek(sourceFrame)) return false;
    _buffer.clear();
    _buffered = 0;
    _cursor = 0;
    _phase = frame * _sourceRate % OUTPUT_RATE;
    _ended = false;
    return true;
}

}  // namespace platform
