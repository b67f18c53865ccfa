/*
 * Mixes synthesised layers into an AudioClip by adding samples from a start time; nothing is
 * cleared, so repeated calls stack. note plays two slightly detuned oscillators through a
 * two-stage low-pass with a linear attack and release. sweep is a sine whose pitch glides
 * exponentially under an exponential decay. noise is white noise from the caller's Rng through a
 * two-stage low-pass whose cut-off glides. The drum helpers combine sweep and noise, or, for the
 * hat, high-passed noise.
 */
#include "tools/assetgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr double kTau = 6.283185307179586;

float oscillator(Synth::Wave wave, double phase) {
    // Wraps the accumulated phase into [0, 1), so callers can let phase grow without bound.
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Synth::Wave::Sine: return static_cast<float>(std::sin(kTau * p));
        case Synth::Wave::Saw: return static_cast<float>(2 * p - 1);
        // The square is held at plus or minus 0.8, below the other waves' full plus or minus 1
        // swing.
        case Synth::Wave::Square: return p < 0.5 ? 0.8f : -0.8f;
        // Triangle: -1 at p = 0, rising to 1 at p = 0.5, and back to -1 at p = 1.
        case Synth::Wave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    }
    return 0;
}

// One-pole low-pass coefficient for a cut-off in Hz.
float lowpassCoefficient(float cutoff, int rate) {
    // Cut-offs below 10 Hz are raised to 10. At 44100 Hz, 1000 Hz gives 1 - exp(-0.1425), about
    // 0.133.
    return static_cast<float>(1.0 - std::exp(-kTau * std::max(cutoff, 10.0f) / rate));
}

std::size_t frameAt(const AudioClip& clip, double seconds) {
    // A negative start is treated as 0.
    return static_cast<std::size_t>(std::max(0.0, seconds) * clip.rate());
}

}  // namespace

float Synth::noteFrequency(int midiNote) {
    // MIDI note 69 is 440 Hz, and each semitone is a factor of 2^(1/12); note 72 gives about
    // 523.25 Hz.
    return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f);
}

void Synth::note(AudioClip& clip, const Note& n) {
    const int rate = clip.rate();
    const std::size_t first = frameAt(clip, n.start);
    // The note occupies length plus release, so the fade-out tail is rendered too.
    const auto total = static_cast<std::size_t>((n.length + n.release) * rate);
    // brightness is a fraction of half the sample rate: 0.5 at 44100 Hz gives a cut-off of 11025
    // Hz.
    const float k = lowpassCoefficient(n.brightness * rate * 0.5f, rate);
    float low1 = 0, low2 = 0;
    // The twin starts a quarter cycle ahead, so the two oscillators do not begin in phase.
    double phase = 0, phase2 = 0.25;
    const AudioClip::Pan gains = AudioClip::panGains(n.pan);
    double vib = 1.0;
    for (std::size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / rate;
        // A linear rise over the attack; the 1e-4 floor avoids dividing by zero when attack is 0.
        double env = std::min(1.0, t / std::max(n.attack, 1e-4));
        // After length, the level falls linearly to 0 over the release.
        if (t > n.length) env *= std::max(0.0, 1.0 - (t - n.length) / std::max(n.release, 1e-4));
        // The vibrato moves slowly: recomputing it every 64 samples is inaudible and far cheaper.
        if (n.vibrato > 0 && i % 64 == 0)
            vib = std::pow(2.0, n.vibrato * std::sin(kTau * 5.5 * t) / 12.0);
        // vibrato is in semitones; 0.5 gives a pitch swing of plus or minus about 2.9% at 5.5 Hz.
        phase += n.frequency * vib / rate;
        phase2 += n.frequency * vib * 1.004 / rate;  // a slightly detuned twin thickens the tone
        const float raw = 0.6f * oscillator(n.wave, phase) + 0.4f * oscillator(n.wave, phase2);
        // Two one-pole low-passes in series give a steeper roll-off than one.
        low1 += k * (raw - low1);
        low2 += k * (low1 - low2);
        clip.add(first + i, static_cast<float>(low2 * env * n.amplitude), gains);
    }
}

void Synth::sweep(AudioClip& clip, double start, double length, float from, float to,
                  float amplitude, double decay) {
    const int rate = clip.rate();
    const std::size_t first = frameAt(clip, start);
    const auto total = static_cast<std::size_t>(length * rate);
    double phase = 0;
    for (std::size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The pitch glides exponentially from `from` to `to`: a quarter of the way through, only
        // e^-3 (about 5%) of the gap remains, and by the end it is effectively at `to`.
        const double f = to + (from - to) * std::exp(-t * 12.0 / length);
        phase += f / rate;
        // The 1/800 s (1.25 ms) ramp avoids a click at onset; after that the level decays with
        // time constant `decay`.
        const double env = std::exp(-t / decay) * std::min(1.0, t * 800.0);
        clip.add(first + i, static_cast<float>(std::sin(kTau * phase) * env * amplitude));
    }
}

void Synth::noise(AudioClip& clip, double start, double length, float amplitude, float fromCutoff,
                  float toCutoff, double decay, float pan, Rng& rng) {
    const int rate = clip.rate();
    const std::size_t first = frameAt(clip, start);
    const auto total = static_cast<std::size_t>(length * rate);
    float low1 = 0, low2 = 0;
    const AudioClip::Pan gains = AudioClip::panGains(pan);
    // The cut-off glides exponentially and the level decays exponentially: both are stepped by
    // a constant factor per sample instead of calling pow and exp each time.
    const double glide =
        std::pow(static_cast<double>(toCutoff) / fromCutoff, 1.0 / std::max<std::size_t>(total, 1));
    // The per-sample factor that decays the level with time constant `decay` seconds.
    const double fall = std::exp(-1.0 / (decay * rate));
    double cutoff = fromCutoff, level = 1;
    float k = 0;
    for (std::size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The coefficient is refreshed every 16 samples, which follows the glide closely while
        // cutting the exp calls.
        if (i % 16 == 0) k = lowpassCoefficient(static_cast<float>(cutoff), rate);
        low1 += k * (rng.signedUnit() - low1);
        low2 += k * (low1 - low2);
        // Adds a 1/600 s fade-in and a 20 ms fade-out at the end of the length, on top of the
        // decay.
        const double env = level * std::min(1.0, t * 600.0) * std::min(1.0, (length - t) * 50.0);
        clip.add(first + i, static_cast<float>(low2 * env * amplitude), gains);
        cutoff *= glide;
        level *= fall;
    }
}

void Synth::kick(AudioClip& clip, double start, float amplitude) {
    // A 150 to 45 Hz thump, 0.35 s long with a 0.12 s decay.
    sweep(clip, start, 0.35, 150.0f, 45.0f, amplitude, 0.12);
}

void Synth::snare(AudioClip& clip, double start, float amplitude, Rng& rng) {
    sweep(clip, start, 0.12, 260.0f, 180.0f, amplitude * 0.5f, 0.05);
    noise(clip, start, 0.22, amplitude * 1.6f, 7000.0f, 3000.0f, 0.06, 0.0f, rng);
}

void Synth::hat(AudioClip& clip, double start, float amplitude, float pan, Rng& rng) {
    const int rate = clip.rate();
    const std::size_t first = frameAt(clip, start);
    // A fixed 60 ms burst whose level decays with a 15 ms time constant.
    const auto total = static_cast<std::size_t>(0.06 * rate);
    float previous = 0;
    for (std::size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / rate;
        const float white = rng.signedUnit();
        const float high = white - previous;  // first difference: keeps the hiss, drops the body
        previous = white;
        // This call passes the pan value itself rather than the gains from panGains used by note
        // and noise.
        clip.add(first + i, static_cast<float>(high * std::exp(-t / 0.015) * amplitude), pan);
    }
}

void Synth::tom(AudioClip& clip, double start, float frequency, float amplitude, Rng& rng) {
    // The pitch starts 1.8 times higher and settles onto `frequency`, under a short noise layer
    // that darkens from 2500 to 400 Hz.
    sweep(clip, start, 0.9, frequency * 1.8f, frequency, amplitude, 0.3);
    noise(clip, start, 0.3, amplitude * 0.6f, 2500.0f, 400.0f, 0.08, 0.0f, rng);
}

}  // namespace assetgen
