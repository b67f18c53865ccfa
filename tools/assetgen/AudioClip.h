#pragma once

#include <cstddef>
#include <vector>

namespace assetgen {

// Interleaved float samples (-1..1) at a given rate and channel count.
class AudioClip {
public:
    AudioClip(int rate, int channels, double seconds);

    int rate() const { return _rate; }
    int channels() const { return _channels; }
    std::size_t frames() const { return _samples.size() / _channels; }
    double seconds() const { return static_cast<double>(frames()) / _rate; }
    float& sample(std::size_t frame, int channel) { return _samples[frame * _channels + channel]; }
    float sample(std::size_t frame, int channel) const {
        return _samples[frame * _channels + channel];
    }
    std::vector<float>& samples() { return _samples; }
    const std::vector<float>& samples() const { return _samples; }

    // Channel gains for a pan position (-1 left .. 1 right), constant power.
    struct Pan {
        float left, right;
    };
    static Pan panGains(float pan);
    // Adds a mono value at a frame, spread over the channels by pan (-1 left .. 1 right).
    void add(std::size_t frame, float value, float pan = 0.0f) { add(frame, value, panGains(pan)); }
    void add(std::size_t frame, float value, Pan gains);
    // Scales the whole clip so its loudest sample reaches `peak`.
    void normalize(float peak);
    // Soft saturation, which keeps loud mixes from clipping hard.
    void softClip(float drive);
    // Linear fade-in and fade-out at the ends.
    void fadeEnds(double inSeconds, double outSeconds);

private:
    int _rate;
    int _channels;
    std::vector<float> _samples;
};

}  // namespace assetgen
