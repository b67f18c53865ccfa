/*
 * Holds interleaved float audio in one zero-filled buffer; add mixes mono values into frames
 * through pan gains, while normalize, softClip and fadeEnds rescale every sample in place.
 */
#include "tools/assetgen/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

AudioClip::AudioClip(int rate, int channels, double seconds)
    : _rate(rate),
      _channels(channels),
      _samples(static_cast<std::size_t>(std::llround(seconds * rate)) * channels, 0.0f) {}

AudioClip::Pan AudioClip::panGains(float pan) {
    // Pan -1..1 becomes an angle 0..pi/2; the sqrt(2) factor gives gain 1 on both channels at
    // centre and 1.414 on one side at a hard pan.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.785398f;
    return {std::cos(angle) * 1.41421f, std::sin(angle) * 1.41421f};
}

void AudioClip::add(std::size_t frame, float value, Pan gains) {
    if (frame >= frames()) return;
    if (_channels == 1) {
        _samples[frame] += value;
        return;
    }
    _samples[frame * 2] += value * gains.left;
    _samples[frame * 2 + 1] += value * gains.right;
}

void AudioClip::normalize(float peak) {
    float loudest = 0;
    for (float s : _samples) loudest = std::max(loudest, std::fabs(s));
    // A silent clip is left as is, which avoids a division by zero.
    if (loudest <= 0) return;
    const float k = peak / loudest;
    for (float& s : _samples) s *= k;
}

void AudioClip::softClip(float drive) {
    const float norm = std::tanh(drive);
    for (float& s : _samples) s = std::tanh(s * drive) / norm;
}

void AudioClip::fadeEnds(double inSeconds, double outSeconds) {
    const std::size_t n = frames();
    const auto fadeIn = static_cast<std::size_t>(inSeconds * _rate);
    const auto fadeOut = static_cast<std::size_t>(outSeconds * _rate);
    for (std::size_t f = 0; f < n; ++f) {
        float k = 1;
        if (f < fadeIn) k = static_cast<float>(f) / fadeIn;
        // With 100 frames and a 10-frame fade-out, frames 91 to 99 scale from 0.9 down to 0.1;
        // where both fades overlap the smaller factor wins.
        if (fadeOut > 0 && f + fadeOut > n) k = std::min(k, static_cast<float>(n - f) / fadeOut);
        for (int c = 0; c < _channels; ++c) _samples[f * _channels + c] *= k;
    }
}

}  // namespace assetgen
