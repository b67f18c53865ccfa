/*
 * Converts between an AudioClip and RIFF WAVE bytes holding 16-bit little-endian PCM. encode
 * writes a fixed 44-byte header followed by clamped, scaled samples. decode walks the chunk list,
 * takes the format from a fmt chunk and builds the clip from the first data chunk, which must come
 * after a PCM fmt chunk.
 */
#include "tools/assetgen/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace assetgen {

namespace {

void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top byte is widened to uint32 before the 24-bit shift, so the shift cannot overflow int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

unsigned get16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}

}  // namespace

std::vector<std::uint8_t> WavFile::encode(const AudioClip& clip) {
    const auto& samples = clip.samples();
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size counts everything after it: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the
    // data header, then the samples.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<unsigned>(clip.channels()));
    put32(out, static_cast<std::uint32_t>(clip.rate()));
    // Byte rate and block align assume 2 bytes per sample, so 44100 Hz stereo gives 176400 and 4.
    put32(out, static_cast<std::uint32_t>(clip.rate() * clip.channels() * 2));
    put16(out, static_cast<unsigned>(clip.channels() * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : samples) {
        // Scaling by 32767 maps ±1 to ±32767; 0.5 gives 16383.5, which lround takes to 16384.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
    }
    return out;
}

std::optional<AudioClip> WavFile::decode(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    int channels = 0, rate = 0, bits = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = get32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
            if (get16(bytes, body) != 1) return std::nullopt;
            channels = static_cast<int>(get16(bytes, body + 2));
            rate = static_cast<int>(get32(bytes, body + 4));
            bits = static_cast<int>(get16(bytes, body + 14));
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            if (channels <= 0 || rate <= 0 || bits != 16) return std::nullopt;
            const std::size_t available = bytes.size() - body;
            const std::size_t length = std::min<std::size_t>(size, available);
            // A partial trailing frame is dropped: 10 bytes of stereo give 2 frames.
            const std::size_t frames = length / (2 * channels);
            AudioClip clip(rate, channels, static_cast<double>(frames) / rate);
            auto& samples = clip.samples();
            samples.resize(frames * channels);
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<std::int16_t>(get16(bytes, body + i * 2)) / 32768.0f;
            return clip;
        }
        // Chunks are padded to an even length, so a body of size 5 puts the next chunk at body +
        // 6.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace assetgen
