/*
 * Synthesises the game's short sound effects as mono clips at kRate and encodes each as Ogg. Each
 * builder layers Synth calls: a sine sweep for the pitched thump, low-pass filtered noise for the
 * blast or hiss, and notes for tonal parts. A fixed Rng seed per builder drives its random layers.
 * Most clips end with a normalize to kEffectPeak; beep is left at its synthesised level and the
 * jingle goes to 0.8. make registers the effects through sink.sound under ids that also name their
 * files, and passes the beep and jingle to sink.embedded under fixed names.
 */
#include "tools/assetgen/SoundEffects.h"

#include <cmath>
#include <string>

#include "tools/assetgen/AssetSink.h"
#include "tools/assetgen/OggFile.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

constexpr int kRate = 44100;
// Effects peak at -6 dBFS: the battle's finale overlaps dozens of them, and the headroom keeps
// ordinary mixes well inside full scale. (Vorbis encoding moves the peaks of the noisy blasts
// by about 1 dB.)
constexpr float kEffectPeak = 0.5f;

// pitch scales both ends of the thump; 0.85 gives a sweep from 136 Hz down to about 32 Hz.
AudioClip cannon(float pitch, unsigned seed) {
    AudioClip clip(kRate, 1, 1.1);
    Rng rng(seed);
    Synth::sweep(clip, 0, 0.9, 160 * pitch, 38 * pitch, 0.9f, 0.22);
    Synth::noise(clip, 0, 1.0, 1.4f, 6000, 250, 0.18, 0, rng);
    Synth::noise(clip, 0, 0.05, 0.8f, 9000, 9000, 0.01, 0, rng);  // the crack
    // Normalizing first means softClip always sees a 0.95 peak, whatever the layers add up to. The
    // second normalize brings the clipped result back to the shared effect peak.
    clip.normalize(0.95f);
    clip.softClip(1.5f);
    clip.normalize(kEffectPeak);
    return clip;
}

AudioClip explosion(double length, float cutoff, float depth, unsigned seed) {
    AudioClip clip(kRate, 1, length);
    Rng rng(seed);
    // depth scales the low rumble; 1.2 gives 108 to 36 Hz. Its decay, like the noise's, is tied to
    // the clip length.
    Synth::sweep(clip, 0, length * 0.8, 90 * depth, 30 * depth, 1.0f, length * 0.3);
    Synth::noise(clip, 0, length, 1.6f, cutoff, 150, length * 0.3, 0, rng);
    // Debris crackle after the blast.
    for (int i = 0; i < 14; ++i)
        Synth::noise(clip, rng.range(0.05f, static_cast<float>(length * 0.6)), 0.06,
                     rng.range(0.2f, 0.5f), 4000, 1500, 0.02, 0, rng);
    clip.normalize(0.95f);
    clip.softClip(1.8f);
    clip.normalize(kEffectPeak);
    return clip;
}

AudioClip launch() {
    AudioClip clip(kRate, 1, 1.0);
    Rng rng(12);
    // Noise cut-offs glide in opposite directions: the push darkens from 3000 to 600 Hz, and the
    // whoosh brightens from 700 to 5000 Hz.
    Synth::noise(clip, 0, 0.12, 0.8f, 3000, 600, 0.05, 0, rng);    // the push of the tube
    Synth::noise(clip, 0.03, 0.95, 0.9f, 700, 5000, 0.5, 0, rng);  // rising whoosh
    Synth::sweep(clip, 0.0, 0.5, 180, 70, 0.4f, 0.15);
    clip.normalize(kEffectPeak);
    return clip;
}

AudioClip crash() {
    AudioClip clip(kRate, 1, 1.6);
    Rng rng(13);
    // A falling whine ending in a crunch.
    Synth::Note whine;
    whine.start = 0;
    whine.length = 1.1;
    whine.release = 0.05;
    whine.wave = Synth::Wave::Square;
    whine.amplitude = 0.25f;
    whine.brightness = 0.15f;
    // 22 steps of 0.05 s fill the 1.1 s whine. Each step is 5% lower, from 900 Hz down to about
    // 306 Hz, and each 0.05 s release overlaps the next step.
    const int steps = 22;
    for (int i = 0; i < steps; ++i) {
        whine.start = i * 0.05;
        whine.length = 0.05;
        whine.frequency = 900.0f * std::pow(0.95f, static_cast<float>(i));
        Synth::note(clip, whine);
    }
    // The crunch starts at 1.1 s, exactly where the last whine step ends.
    Synth::noise(clip, 1.1, 0.5, 1.4f, 5000, 300, 0.15, 0, rng);
    Synth::sweep(clip, 1.1, 0.45, 120, 40, 0.7f, 0.12);
    clip.normalize(kEffectPeak);
    return clip;
}

AudioClip underwater() {
    AudioClip clip(kRate, 1, 2.0);
    Rng rng(14);
    // A slow low sweep under dark noise gives the muffled boom; the bubbles below are short upward
    // sweeps, from 400–900 Hz to 900–1500 Hz.
    Synth::sweep(clip, 0, 1.8, 70, 25, 1.0f, 0.6);
    Synth::noise(clip, 0, 2.0, 1.8f, 900, 120, 0.5, 0, rng);
    // Bubbles.
    for (int i = 0; i < 20; ++i)
        Synth::sweep(clip, rng.range(0.3f, 1.8f), 0.08, rng.range(400, 900), rng.range(900, 1500),
                     0.15f, 0.03);
    clip.normalize(kEffectPeak);
    return clip;
}

AudioClip beep() {
    // The beep is not normalized, so its level comes from the note's 0.6 amplitude after
    // filtering.
    AudioClip clip(kRate, 1, 0.16);
    Synth::Note n;
    n.frequency = 880;
    n.wave = Synth::Wave::Sine;
    n.length = 0.1;
    n.release = 0.05;
    n.attack = 0.003;
    n.amplitude = 0.6f;
    n.brightness = 0.8f;
    Synth::note(clip, n);
    return clip;
}

AudioClip jingle() {
    AudioClip clip(kRate, 1, 2.6);
    // MIDI note numbers 72, 76, 79 and 84, played 0.16 s apart; the last is held 1.2 s with a 1.1
    // s release. Note 72 is about 523 Hz.
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Synth::Note n;
        n.start = i * 0.16;
        n.length = i == 3 ? 1.2 : 0.14;
        n.release = i == 3 ? 1.1 : 0.3;
        n.frequency = Synth::noteFrequency(notes[i]);
        n.wave = Synth::Wave::Triangle;
        n.amplitude = 0.4f;
        n.brightness = 0.5f;
        Synth::note(clip, n);
    }
    clip.normalize(0.8f);
    return clip;
}

void oggSound(AssetSink& sink, const std::string& id, const AudioClip& clip) {
    // The id also serves as the file name stem under assets/sounds.
    sink.sound(id, "assets/sounds/" + id + ".ogg", OggFile::encode(clip));
}

}  // namespace

void SoundEffects::make(AssetSink& sink) {
    // Returns before any synthesis when the sink takes no audio.
    if (!sink.withAudio()) return;
    oggSound(sink, "cannon3", cannon(1.0f, 1));
    oggSound(sink, "cannon4", cannon(0.85f, 2));
    oggSound(sink, "rocket", launch());
    oggSound(sink, "exploplane1", explosion(0.9, 5000, 1.2f, 3));
    oggSound(sink, "crash", crash());
    oggSound(sink, "explosub", underwater());
    oggSound(sink, "exploboat1", explosion(1.5, 4000, 1.0f, 4));
    oggSound(sink, "exploboat2", explosion(1.7, 3000, 0.85f, 5));
    // These two go through sink.embedded under fixed file names, with no id and no assets path.
    sink.embedded("sound___ASSET__assets_sounds_beep_ogg.ogg", OggFile::encode(beep()));
    sink.embedded("sound___ASSET__assets_sounds_kestrel_ogg.ogg", OggFile::encode(jingle()));
}

}  // namespace assetgen
