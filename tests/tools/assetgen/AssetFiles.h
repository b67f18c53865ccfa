#pragma once

// Readers the asset tests use to look into generated files: PNG through libpng, WAV by its
// header, Ogg Vorbis through libvorbisfile, and the manifest's serialized record list.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assettest {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // row by row
    std::uint8_t alpha(int x, int y) const {
        return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
    }
    // 0xRRGGBB of a pixel.
    std::uint32_t rgb(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return (p[0] << 16) | (p[1] << 8) | p[2];
    }
    // Mean alpha (0..1) over a rectangle.
    double meanAlpha(int x, int y, int w, int h) const;
};

std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path);
std::optional<Picture> decodePng(const std::vector<std::uint8_t>& bytes);
// Length in seconds of a 16-bit PCM WAV, or nothing when it is not one.
std::optional<double> wavSeconds(const std::vector<std::uint8_t>& bytes);
// Decodes a whole Ogg Vorbis stream; its length in seconds, or nothing when it does not decode.
std::optional<double> oggSeconds(const std::vector<std::uint8_t>& bytes);
struct OggSummary {
    double seconds = 0;
    float peak = 0;  // the largest sample magnitude on any channel
};
std::optional<OggSummary> decodeOgg(const std::vector<std::uint8_t>& bytes);

struct ManifestRecord {
    std::string id, path, type;
};
// Reads the record array (strings, back-references, objects, arrays); throws on anything else.
std::vector<ManifestRecord> parseManifest(const std::string& text);

}  // namespace assettest
