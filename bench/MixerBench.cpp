// Mixer throughput: many overlapping voices (the battle's finale starts about ninety explosions
// within a few seconds) mixed in device-sized blocks, and a rate-converted stream as music plays.
// Items are output sample frames; at 44100 frames per second of sound, items/s divided by 44100
// is how many times faster than real time the mix runs.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/media/AudioDecoder.h"
#include "platform/media/MemoryByteSource.h"
#include "platform/media/Mixer.h"
#include "platform/media/PcmBuffer.h"
#include "platform/media/PcmSource.h"
#include "platform/media/ResampledStream.h"

using namespace platform;

namespace {

constexpr int kBlock = 1024;

std::shared_ptr<const PcmBuffer> noiseBurst(int frames) {
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    unsigned seed = 1;
    for (float& s : samples) {
        seed = seed * 1664525u + 1013904223u;
        s = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return std::make_shared<const PcmBuffer>(std::move(samples));
}

void BM_MixOverlappingVoices(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    auto burst = noiseBurst(2 * Mixer::SAMPLE_RATE);
    Mixer& mixer = Mixer::instance();
    std::vector<float> out(kBlock * 2);
    for (auto _ : state) {
        state.PauseTiming();
        mixer.reset();
        for (int i = 0; i < voices; ++i)
            mixer.start(std::make_unique<PcmSource>(burst), i * 100, 2147483647, 0.5,
                        (i % 5 - 2) * 0.4, nullptr);
        state.ResumeTiming();
        for (int block = 0; block < 43; ++block) mixer.mix(out.data(), kBlock);  // about one second
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 43 * kBlock);
    mixer.reset();
}
BENCHMARK(BM_MixOverlappingVoices)->Arg(1)->Arg(16)->Arg(90)->Arg(256);

// A 22050 Hz WAV stream converted to the mixer's rate, decoded block by block as the device asks.
void BM_ResampledWavStream(benchmark::State& state) {
    const int rate = 22050, frames = rate * 4;
    std::vector<std::uint8_t> wav(44 + static_cast<std::size_t>(frames) * 4);
    auto put32 = [&wav](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav[at + i] = (v >> (8 * i)) & 0xFF;
    };
    std::memcpy(wav.data(), "RIFF\0\0\0\0WAVEfmt ", 16);
    put32(16, 16);
    put32(20, 1 | (2 << 16));
    put32(24, rate);
    put32(28, rate * 4);
    put32(32, 4 | (16 << 16));
    std::memcpy(wav.data() + 36, "data", 4);
    put32(40, frames * 4);
    put32(4, static_cast<std::uint32_t>(wav.size() - 8));
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(wav));
    std::vector<float> out(kBlock * 2);
    for (auto _ : state) {
        ResampledStream stream(AudioDecoder::open(std::make_unique<MemoryByteSource>(bytes)));
        while (stream.read(out.data(), kBlock) > 0) benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * frames * 2);
}
BENCHMARK(BM_ResampledWavStream);

}  // namespace

BENCHMARK_MAIN();
