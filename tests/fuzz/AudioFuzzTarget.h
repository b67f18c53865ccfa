#pragma once

// The shared body of the sound-decoder fuzz targets: every input is opened as a sound file the
// way a damaged sound reaches the decoders from the asset folder, then decoded whole (a sound)
// and streamed at the mixer's rate (music). A decoder must refuse, saying why, or decode, never
// crash, never hand out more frames than asked for, and decode the same frames again after a
// seek to 0 and when opened again from what it found (as a music's playback opens it); a sound
// decoded whole into memory keeps within its bound or is refused, saying why.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/AudioDecoder.h"
#include "platform/media/MemoryByteSource.h"
#include "platform/media/PcmBuffer.h"
#include "platform/media/ResampledStream.h"

namespace audiofuzz {

using Opener = std::unique_ptr<platform::AudioDecoder> (*)(std::unique_ptr<platform::ByteSource>,
                                                           std::string* problem);

// Enough to pass every branch of a small input; a file that claims more is cut short here.
constexpr int MAX_FRAMES = 1 << 16;
constexpr int CHUNK = 1000;

inline std::unique_ptr<platform::ByteSource> sourceOf(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    return std::make_unique<platform::MemoryByteSource>(bytes);
}

// Reads up to MAX_FRAMES frames; the frames read.
template <typename Source>
std::vector<float> readAll(Source& source) {
    std::vector<float> frames;
    std::vector<float> chunk(2 * CHUNK);
    while (frames.size() < 2 * static_cast<std::size_t>(MAX_FRAMES)) {
        const int got = source.read(chunk.data(), CHUNK);
        if (got < 0 || got > CHUNK) __builtin_trap();
        if (got == 0) break;
        frames.insert(frames.end(), chunk.begin(), chunk.begin() + 2 * got);
    }
    return frames;
}

inline int decodeOne(Opener open, const std::uint8_t* data, std::size_t size) {
    std::string problem;
    auto decoder = open(sourceOf(data, size), &problem);
    if (!decoder) {
        if (problem.empty()) __builtin_trap();  // a refusal always says what is wrong
        return 0;
    }
    if (decoder->sampleRate() <= 0) __builtin_trap();
    const std::vector<float> first = readAll(*decoder);
    // Bit for bit, NaN included.
    auto same = [&first](const std::vector<float>& again) {
        return again.size() == first.size() &&
               std::equal(first.begin(), first.end(), again.begin(),
                          [](float a, float b) { return a == b || (a != a && b != b); });
    };
    if (decoder->seek(0) && !same(readAll(*decoder))) __builtin_trap();
    auto reopened = decoder->reopener()(sourceOf(data, size));
    if (!reopened || !same(readAll(*reopened))) __builtin_trap();
    if (auto streamed = open(sourceOf(data, size), nullptr)) {
        platform::ResampledStream stream(std::move(streamed));
        readAll(stream);
    }
    if (auto whole = open(sourceOf(data, size), nullptr)) {
        std::string tooLong;
        auto buffer = platform::PcmBuffer::decode(std::move(whole), &tooLong, MAX_FRAMES);
        if (buffer ? buffer->frameCount() > MAX_FRAMES : tooLong.empty()) __builtin_trap();
    }
    return 0;
}

}  // namespace audiofuzz
