#pragma once

#include "tools/assetgen/AudioClip.h"
#include "tools/assetgen/Rng.h"

namespace assetgen {

// Building blocks of the synthesised sounds and music: each adds one voice into a clip.
class Synth {
public:
    enum class Wave { Sine, Saw, Square, Triangle };

    struct Note {
        double start = 0;      // seconds
        double length = 0.25;  // seconds, before the release
        float frequency = 440;
        float amplitude = 0.2f;
        float pan = 0;
        Wave wave = Wave::Saw;
        double attack = 0.01;
        double release = 0.1;
        float brightness = 0.3f;  // low-pass cutoff as a share of the sample rate's band
        float vibrato = 0;        // depth in semitones
    };

    static void note(AudioClip& clip, const Note& n);
    // Bass drum: a falling sine with a click.
    static void kick(AudioClip& clip, double start, float amplitude);
    // Snare: a short tone and a burst of band-limited noise.
    static void snare(AudioClip& clip, double start, float amplitude, Rng& rng);
    // Closed hi-hat: a very short bright noise burst.
    static void hat(AudioClip& clip, double start, float amplitude, float pan, Rng& rng);
    // Large drum for accents, deeper and longer than the kick.
    static void tom(AudioClip& clip, double start, float frequency, float amplitude, Rng& rng);
    // Filtered noise whose cut-off glides from `fromCutoff` to `toCutoff` (Hz), under an
    // exponential decay of time constant `decay`.
    static void noise(AudioClip& clip, double start, double length, float amplitude,
                      float fromCutoff, float toCutoff, double decay, float pan, Rng& rng);
    // A sine falling from `from` to `to` Hz over its length, decaying exponentially.
    static void sweep(AudioClip& clip, double start, double length, float from, float to,
                      float amplitude, double decay);

    static float noteFrequency(int midiNote);
};

}  // namespace assetgen
