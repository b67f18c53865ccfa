#include "tools/assetgen/MusicTrack.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <vector>

#include "tools/assetgen/AssetSink.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

constexpr int kRate = 44100;
constexpr double kBattleLength = 144.5;

// A minor-key progression: root notes of A minor, F, G and E minor, bars of four beats.
constexpr int kRoots[] = {57, 53, 55, 52};

struct Section {
    double start, end, bpm;
    int pace;  // 0 intro, 1 driving, 2 slow, 3 frantic, 4 finale, 5 dark
};

// The battle's moments: first enemies at 14 s, the slow part at 65 s, the exclamation at 101 s,
// the mass attack at 104 s, the closing explosions at 135 s, the dark at 142 s.
constexpr Section kSections[] = {
    {0.0, 14.0, 120, 0},    {14.0, 57.0, 120, 1},          {57.0, 65.0, 120, 1},
    {65.0, 101.0, 96, 2},   {101.0, 104.0, 96, 5},         {104.0, 135.0, 150, 3},
    {135.0, 142.0, 150, 4}, {142.0, kBattleLength, 60, 5},
};

void pad(AudioClip& clip, double start, double length, int root, float amplitude,
         bool minor = true) {
    const int chord[] = {root, root + (minor ? 3 : 4), root + 7, root + 12};
    for (int i = 0; i < 4; ++i) {
        Synth::Note n;
        n.start = start;
        n.length = length;
        n.attack = std::min(0.6, length * 0.3);
        n.release = 0.6;
        n.frequency = Synth::noteFrequency(chord[i]);
        n.amplitude = amplitude;
        n.pan = -0.6f + 0.4f * i;
        n.wave = Synth::Wave::Saw;
        n.brightness = 0.06f;
        n.vibrato = 0.05f;
        Synth::note(clip, n);
    }
}

void bass(AudioClip& clip, double start, double length, int note, float amplitude) {
    Synth::Note n;
    n.start = start;
    n.length = length * 0.8;
    n.release = length * 0.2;
    n.frequency = Synth::noteFrequency(note - 12);
    n.amplitude = amplitude;
    n.wave = Synth::Wave::Saw;
    n.brightness = 0.03f;
    n.attack = 0.005;
    Synth::note(clip, n);
}

void lead(AudioClip& clip, double start, double length, int note, float amplitude) {
    Synth::Note n;
    n.start = start;
    n.length = length;
    n.release = 0.15;
    n.frequency = Synth::noteFrequency(note + 12);
    n.amplitude = amplitude;
    n.wave = Synth::Wave::Square;
    n.brightness = 0.12f;
    n.vibrato = 0.15f;
    n.pan = 0.2f;
    Synth::note(clip, n);
}

// One bar of a section: drums by pace, bass, chords, and a melody in the faster parts.
void bar(AudioClip& clip, const Section& s, double t, int barIndex, Rng& rng) {
    const double beat = 60.0 / s.bpm;
    const int root = kRoots[barIndex % 4];
    switch (s.pace) {
        case 0:  // intro: drone and distant drums, growing
            if (barIndex % 2 == 0) pad(clip, t, beat * 8, kRoots[0], 0.05f);
            Synth::tom(clip, t, 55, 0.35f + 0.05f * barIndex, rng);
            Synth::tom(clip, t + beat * 2.5, 65, 0.25f, rng);
            if (t > 10 - s.start)
                for (int i = 0; i < 8; ++i)
                    Synth::snare(clip, t + i * beat / 2, 0.05f + 0.02f * i, rng);
            break;
        case 1:  // march: kick on the beat, snare on two and four, eighth hats
            pad(clip, t, beat * 4, root, 0.035f);
            for (int i = 0; i < 4; ++i) {
                Synth::kick(clip, t + i * beat, 0.6f);
                if (i % 2 == 1) Synth::snare(clip, t + i * beat, 0.35f, rng);
            }
            for (int i = 0; i < 8; ++i) {
                Synth::hat(clip, t + i * beat / 2, 0.12f, 0.3f, rng);
                bass(clip, t + i * beat / 2, beat / 2, root + (i == 6 ? 7 : 0), 0.22f);
            }
            if (barIndex % 8 >= 4) {
                const int melody[] = {0, 3, 7, 5, 3, 2, 0, -2};
                for (int i = 0; i < 4; ++i)
                    lead(clip, t + i * beat, beat * 0.9, root + melody[(barIndex * 4 + i) % 8],
                         0.06f);
            }
            break;
        case 2:  // slow: half-time, heavy and sparse
            pad(clip, t, beat * 4, root, 0.045f);
            Synth::kick(clip, t, 0.7f);
            Synth::snare(clip, t + beat * 2, 0.4f, rng);
            Synth::tom(clip, t + beat * 3.5, 50, 0.2f, rng);
            for (int i = 0; i < 4; ++i) Synth::hat(clip, t + i * beat, 0.08f, -0.3f, rng);
            bass(clip, t, beat * 2, root, 0.25f);
            bass(clip, t + beat * 2, beat * 2, root + 7, 0.2f);
            break;
        case 3:  // frantic: four-on-the-floor, sixteenth hats, driving bass and melody
            pad(clip, t, beat * 4, root, 0.04f);
            for (int i = 0; i < 4; ++i) {
                Synth::kick(clip, t + i * beat, 0.65f);
                if (i % 2 == 1) Synth::snare(clip, t + i * beat, 0.4f, rng);
            }
            for (int i = 0; i < 16; ++i)
                Synth::hat(clip, t + i * beat / 4, i % 2 ? 0.07f : 0.12f, 0.3f, rng);
            for (int i = 0; i < 8; ++i)
                bass(clip, t + i * beat / 2, beat / 2, root + (i % 2 ? 12 : 0), 0.2f);
            {
                const int melody[] = {12, 10, 7, 10, 12, 15, 14, 10};
                for (int i = 0; i < 8; ++i)
                    lead(clip, t + i * beat / 2, beat * 0.45, root + melody[i], 0.05f);
            }
            break;
        case 4:  // finale: rolling toms under a held chord
            pad(clip, t, beat * 4, kRoots[0], 0.06f);
            for (int i = 0; i < 8; ++i)
                Synth::tom(clip, t + i * beat / 2, 45 + (i % 4) * 8, 0.35f, rng);
            bass(clip, t, beat * 4, kRoots[0], 0.25f);
            break;
        default:  // dark: only a held low chord
            break;
    }
}

// One section on its own clip (times relative to its start), with room for the last notes'
// release. Every section has its own seed, so sections can be rendered in any order.
AudioClip renderSection(const Section& s, unsigned seed) {
    constexpr double tail = 2.0;
    AudioClip clip(kRate, 2, s.end - s.start + tail);
    Rng rng(seed);
    if (s.pace == 5) {
        pad(clip, 0, s.end - s.start - 0.6, kRoots[0] - 12, 0.07f);
        Synth::tom(clip, 0, 40, 0.6f, rng);
        return clip;
    }
    const double barLength = 240.0 / s.bpm;
    int index = 0;
    for (double t = 0; t + 0.01 < s.end - s.start; t += barLength) bar(clip, s, t, index++, rng);
    return clip;
}

AudioClip battle() {
    std::vector<std::future<AudioClip>> parts;
    unsigned seed = 2024;
    for (const Section& s : kSections)
        parts.push_back(std::async(std::launch::async, renderSection, s, seed++));
    AudioClip clip(kRate, 2, kBattleLength);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const AudioClip part = parts[i].get();
        const auto offset = static_cast<std::size_t>(kSections[i].start * kRate);
        for (std::size_t f = 0; f < part.frames() && offset + f < clip.frames(); ++f)
            for (int c = 0; c < 2; ++c) clip.sample(offset + f, c) += part.sample(f, c);
    }
    clip.normalize(0.9f);
    clip.softClip(1.2f);
    clip.fadeEnds(0.02, 1.5);
    return clip;
}

// Menu theme: a slow, brooding march with a drum hit when the title falls (about 4.95 s).
AudioClip menuTheme() {
    constexpr double length = 60.0;
    AudioClip clip(kRate, 2, length);
    Rng rng(7);
    const double beat = 60.0 / 80;
    for (double t = 0, i = 0; t < length - 4; t += beat * 4, ++i) {
        const int root = kRoots[static_cast<int>(i) % 4];
        pad(clip, t, beat * 4, root, 0.05f);
        bass(clip, t, beat * 2, root, 0.2f);
        bass(clip, t + beat * 2, beat * 2, root + 7, 0.16f);
        if (t > 4.9) {
            Synth::tom(clip, t, 55, 0.3f, rng);
            for (int k = 0; k < 4; ++k)
                Synth::snare(clip, t + beat * (2 + k * 0.25), 0.08f + 0.02f * k, rng);
            const int melody[] = {0, 3, 7, 12, 10, 7, 5, 3};
            for (int k = 0; k < 2; ++k)
                lead(clip, t + k * beat * 2, beat * 1.8,
                     root + melody[(static_cast<int>(i) * 2 + k) % 8], 0.05f);
        }
    }
    Synth::tom(clip, 4.95, 40, 1.0f, rng);
    Synth::noise(clip, 4.95, 2.0, 0.5f, 3000, 200, 0.6, 0, rng);
    clip.normalize(0.85f);
    clip.fadeEnds(1.0, 4.0);
    return clip;
}

}  // namespace

void MusicTrack::make(AssetSink& sink) {
    if (!sink.withAudio() || !sink.writesGameFiles()) return;
    auto menu = std::async(std::launch::async, menuTheme);
    sink.music("assets/air.wav", battle());
    sink.music("assets/intro.wav", menu.get());
}

}  // namespace assetgen
