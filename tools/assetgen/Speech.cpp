/*
 * Produces the two spoken clips, the commander's introduction and a short exclamation. speak
 * spawns espeak-ng to write a WAV into the work directory, reads and deletes that file, decodes
 * it, averages it to mono at kSpeechRate and trims silent ends; on any failure it returns nothing.
 * standIn is the fallback, a formant-filtered buzz with random syllables. make mixes the calm line
 * and the shout into a buffer of fixed length so the shout lands at kShoutAt, then adds a radio
 * colour and encodes WAV at peak 0.9; it needs both audio and game-file output enabled.
 */
#include "tools/assetgen/Speech.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/assetgen/AssetSink.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/WavFile.h"

namespace assetgen {

namespace {

constexpr int kSpeechRate = 22050;
// The menu switches state 11.2 s after the speech starts; the shout starts at 6.45 s.
constexpr double kLongest = 10.8;
constexpr double kShoutAt = 6.45;

// Runs a program found on PATH with the given arguments (no shell) and waits for it.
// posix_spawn is safe here although other threads are running, unlike fork followed by exec.
bool runProgram(const std::vector<std::string>& args) {
    // The argv pointers refer to the strings in args, which stay alive until the child exits
    // because the call waits. posix_spawnp needs a null-terminated vector of non-const char
    // pointers, hence the const_cast.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH for argv[0]. A program that cannot be started yields false,
    // either here or through a nonzero exit status below.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return false;
    // Only a normal exit with status 0 counts as success; a child killed by a signal gives false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Resamples (linear) to the speech rate, mono.
AudioClip toSpeechRate(const AudioClip& in) {
    // Keeps the duration, so the frame count scales by the rate ratio.
    AudioClip out(kSpeechRate, 1, in.seconds());
    // Source frames per output frame: 44100 Hz input gives 2.0, so output frame f reads source 2f;
    // 22050 Hz input gives 1.0, a straight copy.
    const double step = static_cast<double>(in.rate()) / kSpeechRate;
    for (std::size_t f = 0; f < out.frames(); ++f) {
        const double src = f * step;
        const auto i = static_cast<std::size_t>(src);
        const float frac = static_cast<float>(src - i);
        float a = 0, b = 0;
        // Sums all channels at both neighbours and divides by the channel count, averaging to
        // mono. A neighbour past the end counts as 0.
        for (int c = 0; c < in.channels(); ++c) {
            if (i < in.frames()) a += in.sample(i, c);
            if (i + 1 < in.frames()) b += in.sample(i + 1, c);
        }
        out.sample(f, 0) = (a + (b - a) * frac) / in.channels();
    }
    return out;
}

// Drops leading and trailing near-silence.
AudioClip trimmed(const AudioClip& in) {
    // Only channel 0 is tested, against 0.01. An all-quiet clip leaves first == last and yields a
    // zero-length clip.
    std::size_t first = 0, last = in.frames();
    while (first < last && std::fabs(in.sample(first, 0)) < 0.01f) ++first;
    while (last > first && std::fabs(in.sample(last - 1, 0)) < 0.01f) --last;
    AudioClip out(in.rate(), 1, static_cast<double>(last - first) / in.rate());
    for (std::size_t f = 0; f < out.frames(); ++f) out.sample(f, 0) = in.sample(first + f, 0);
    return out;
}

void mixAt(AudioClip& target, const AudioClip& part, double at, float gain) {
    // The offset uses the target's rate; part's frames are added one for one, so both are expected
    // at the same rate (here both are kSpeechRate). Samples add to whatever is already there.
    const auto offset = static_cast<std::size_t>(at * target.rate());
    for (std::size_t f = 0; f < part.frames(); ++f)
        target.add(offset + f, part.sample(f, 0) * gain);
}

// A light "radio" colour: a gentle band-pass and a soft edge.
void radio(AudioClip& clip) {
    // A fast one-pole low-pass (0.55) minus a slow one (0.02) of its output forms the band-pass.
    // tanh with gain 1.6 then rounds the peaks and keeps every sample inside (-1, 1).
    float low = 0, lowSlow = 0;
    for (float& s : clip.samples()) {
        low += 0.55f * (s - low);
        lowSlow += 0.02f * (low - lowSlow);
        s = std::tanh((low - lowSlow) * 1.6f);
    }
}

// Takes the clip by value, so normalizing does not change the caller's copy.
std::vector<std::uint8_t> wavBytes(AudioClip clip) {
    clip.normalize(0.9f);
    return WavFile::encode(clip);
}

}  // namespace

std::optional<AudioClip> Speech::speak(const std::string& text, const Voice& voice,
                                       const std::string& workDir) {
    std::filesystem::create_directories(workDir);
    // The same temporary name is used on every call, so calls sharing a workDir must run one at a
    // time, as make does.
    const std::string wav = workDir + "/.speech.wav";
    // The "--" ends option parsing, so a line of text that starts with a dash is still spoken
    // rather than read as an option.
    const bool ok =
        runProgram({"espeak-ng", "-v", "en-us+m3", "-s", std::to_string(voice.wordsPerMinute), "-p",
                    std::to_string(voice.pitch), "-a", std::to_string(voice.amplitude), "-w", wav,
                    "--", text});
    if (!ok) {
        // Removes any partial file left by a failed run.
        std::filesystem::remove(wav);
        return std::nullopt;
    }
    std::ifstream in(wav, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    in.close();
    std::filesystem::remove(wav);
    auto clip = WavFile::decode(bytes);
    if (!clip || clip->frames() == 0) return std::nullopt;
    return trimmed(toSpeechRate(*clip));
}

// Every 0.12–0.28 s a new syllable picks fresh formant targets and, 15% of the time, a pause. The
// envelope and formants glide toward their targets by 0.002 and 0.001 per sample, about 23 ms and
// 45 ms at 22050 Hz. The sawtooth source has a slow vibrato of plus or minus 8% at 3.1 rad/s.
AudioClip Speech::standIn(double seconds, float pitch, unsigned seed) {
    // Syllables: a buzzing glottal source through two moving formant resonators.
    AudioClip clip(kSpeechRate, 1, seconds);
    Rng rng(seed);
    double phase = 0;
    float f1 = 500, f2 = 1500, target1 = 500, target2 = 1500;
    float y1a = 0, y1b = 0, y2a = 0, y2b = 0;
    double syllableEnd = 0;
    float envelope = 0, envelopeTarget = 0;
    for (std::size_t i = 0; i < clip.frames(); ++i) {
        const double t = static_cast<double>(i) / kSpeechRate;
        if (t >= syllableEnd) {
            syllableEnd = t + rng.range(0.12f, 0.28f);
            const bool pause = rng.unit() < 0.15f;
            envelopeTarget = pause ? 0.0f : 1.0f;
            target1 = rng.range(300, 800);
            target2 = rng.range(900, 2300);
        }
        envelope += (envelopeTarget - envelope) * 0.002f;
        f1 += (target1 - f1) * 0.001f;
        f2 += (target2 - f2) * 0.001f;
        const double f0 = pitch * (1.0 + 0.08 * std::sin(t * 3.1));
        phase += f0 / kSpeechRate;
        const float source = static_cast<float>(phase - std::floor(phase)) * 2 - 1;
        // Two resonators (state-variable style, kept stable by small coefficients).
        const float k1 = 2 * std::sin(3.14159f * f1 / kSpeechRate),
                    k2 = 2 * std::sin(3.14159f * f2 / kSpeechRate);
        // Each resonator's coefficient is 2 sin(pi f / rate); f1 = 500 gives about 0.142. The 0.15
        // and 0.2 damping terms set how sharp each formant is.
        y1a += k1 * y1b;
        y1b += k1 * (source - y1a - 0.15f * y1b);
        y2a += k2 * y2b;
        y2b += k2 * (source - y2a - 0.2f * y2b);
        clip.sample(i, 0) = (y1a * 0.6f + y2a * 0.4f) * envelope * 0.3f;
    }
    clip.normalize(0.8f);
    return clip;
}

void Speech::make(AssetSink& sink) {
    // Both flags are required because the lines are written as game files under outDir.
    if (!sink.withAudio() || !sink.writesGameFiles()) return;
    const std::string work = sink.outDir() + "/assets/sounds";
    // The buffer is fixed at kLongest whatever the lines' lengths, so the clip always runs 10.8 s.
    AudioClip speech(kSpeechRate, 1, kLongest);
    auto calm = speak(
        "Sailors, this is your commander. Planes, boats and submarines are coming for us. Hold this ship!",
        {175, 38, 150}, work);
    auto shout = speak("Fire at will! Go, go, go!", {190, 70, 200}, work);
    if (calm && shout) {
        // The calm part fits before the shout; the shout fits before the end.
        mixAt(speech, *calm, 0.05, 1.0f);
        // The shout gets gain 1.6 before radio's tanh and the final normalize, so it sounds louder
        // and more driven.
        mixAt(speech, *shout, kShoutAt, 1.6f);
    } else {
        // The 6 s babble from 0.2 s ends at 6.2 s, before the shout at 6.45 s; the 2.6 s shout
        // ends at 9.05 s, inside the 10.8 s buffer.
        mixAt(speech, standIn(6.0, 110, 5), 0.2, 1.0f);
        mixAt(speech, standIn(2.6, 180, 6), kShoutAt, 1.6f);
    }
    radio(speech);
    sink.sound("introSpeech", "assets/sounds/introSpeech.wav", wavBytes(speech));

    auto damn = speak("Damn it!", {170, 30, 200}, work);
    // Falls back to a 0.7 s babble when espeak-ng produced nothing.
    AudioClip exclamation = damn ? *damn : standIn(0.7, 120, 7);
    radio(exclamation);
    sink.sound("damn", "assets/sounds/damn.wav", wavBytes(exclamation));
}

}  // namespace assetgen
