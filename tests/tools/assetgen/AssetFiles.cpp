/*
 * Gives the asset tests byte-level readers for generated files. readBytes loads a whole file,
 * which then goes to one of the decoders. decodePng converts any PNG to packed 8-bit RGBA through
 * libpng's simplified API. wavSeconds walks the RIFF chunks of a PCM WAV to get its length.
 * decodeOgg decodes Vorbis from memory through a read callback, counting frames and tracking the
 * peak sample, and oggSeconds keeps only the length. parseManifest runs RecordReader, which walks
 * the manifest's serialized record array.
 */
#include "AssetFiles.h"

#include <png.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace assettest {

// Sums alpha over the w×h rectangle at (x, y) and divides by 255 per pixel: a 2×2 rectangle with
// alphas 255, 255, 0, 0 gives 510 / 1020 = 0.5. The rectangle must lie inside the picture, because
// alpha does no bounds check.
double Picture::meanAlpha(int x, int y, int w, int h) const {
    double sum = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) sum += alpha(i, j);
    return sum / (255.0 * w * h);
}

std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path) {
    // Opening at the end (ios::ate) makes tellg the file size; the file is then read whole in one
    // call.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return std::nullopt;
    return bytes;
}

std::optional<Picture> decodePng(const std::vector<std::uint8_t>& bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // This call reads only the header. Setting format afterwards makes finish_read convert any PNG
    // to 4 bytes per pixel, so PNG_IMAGE_SIZE is width × height × 4.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    // Row stride 0 means rows packed with no padding, matching Picture's row-by-row layout.
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

std::optional<double> wavSeconds(const std::vector<std::uint8_t>& b) {
    // Reads a little-endian 32-bit value at a byte offset.
    const auto u32 = [&](std::size_t at) {
        return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
               (static_cast<std::uint32_t>(b[at + 3]) << 24);
    };
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::uint32_t byteRate = 0;
    // Chunks start after the 12-byte RIFF header, each with an 8-byte id and size.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = u32(at + 4);
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            if ((b[at + 8] | (b[at + 9] << 8)) != 1) return std::nullopt;  // PCM only
            // The byte rate sits 8 bytes into the fmt body. The length is the data size divided by
            // it: 176400 data bytes at 176400 bytes per second is 1.0 s.
            byteRate = u32(at + 16);
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            // A data chunk before fmt, or one claiming more bytes than the file holds, gives
            // nothing.
            if (byteRate == 0 || at + 8 + size > b.size()) return std::nullopt;
            return static_cast<double>(size) / byteRate;
        }
        // Chunks are padded to an even size, so size 5 advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

namespace {

struct MemoryStream {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

// Works like fread: copies at most size × count of the bytes left, advances the cursor and returns
// whole items. It returns 0 at the end, which ends the stream.
std::size_t readMemory(void* target, std::size_t size, std::size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    const std::size_t wanted = size * count, left = s->bytes->size() - s->at;
    const std::size_t n = wanted < left ? wanted : left;
    std::memcpy(target, s->bytes->data() + s->at, n);
    s->at += n;
    return size ? n / size : 0;
}

}  // namespace

std::optional<OggSummary> decodeOgg(const std::vector<std::uint8_t>& bytes) {
    MemoryStream stream{&bytes};
    OggVorbis_File file;
    // With no seek, close or tell callbacks, libvorbisfile reads the stream straight through and
    // never closes the borrowed stream.
    const ov_callbacks callbacks{readMemory, nullptr, nullptr, nullptr};
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) return std::nullopt;
    const vorbis_info* info = ov_info(&file, -1);
    const int rate = info ? info->rate : 0;
    const int channels = info ? info->channels : 0;
    long frames = 0;
    float peak = 0;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // got is frames per channel, with pcm[channel][i] planar. A negative value is a decode
        // error, and 0 is the end.
        const long got = ov_read_float(&file, &pcm, 4096, &section);
        if (got < 0) {
            ov_clear(&file);
            return std::nullopt;
        }
        if (got == 0) break;
        for (int c = 0; c < channels; ++c)
            for (long i = 0; i < got; ++i) peak = std::max(peak, std::fabs(pcm[c][i]));
        frames += got;
    }
    ov_clear(&file);
    // The rate is checked only after ov_clear, so the decoder is released on every path. For
    // example, 88200 frames at 44100 Hz gives 2.0 s.
    if (rate <= 0) return std::nullopt;
    return OggSummary{static_cast<double>(frames) / rate, peak};
}

std::optional<double> oggSeconds(const std::vector<std::uint8_t>& bytes) {
    const auto summary = decodeOgg(bytes);
    if (!summary) return std::nullopt;
    return summary->seconds;
}

namespace {

// 'a' opens the array, 'o' opens an object that ends at 'g', and 'h' ends the array. A string is
// either 'y', a length, ':' and percent-encoded text, or 'R' and an index into the strings seen so
// far. For example, "aoy2:idy1:xgoR0y1:ygh" gives ids "x" and "y", because R0 is "id".
class RecordReader {
public:
    explicit RecordReader(const std::string& text) : _text(text) {}

    std::vector<ManifestRecord> records() {
        expect('a');
        std::vector<ManifestRecord> list;
        while (peek() == 'o') {
            ++_at;
            ManifestRecord record;
            while (peek() != 'g') {
                const std::string key = string();
                const std::string value = string();
                // Only id, path and type are accepted; a repeated key overwrites the earlier
                // value.
                if (key == "id") record.id = value;
                else if (key == "path") record.path = value;
                else if (key == "type") record.type = value;
                else throw std::runtime_error("unexpected field " + key);
            }
            ++_at;
            list.push_back(record);
        }
        expect('h');
        return list;
    }

private:
    char peek() const {
        if (_at >= _text.size()) throw std::runtime_error("manifest ends early");
        return _text[_at];
    }
    void expect(char c) {
        if (peek() != c) throw std::runtime_error(std::string("expected ") + c);
        ++_at;
    }
    std::size_t number() {
        std::size_t n = 0, digits = 0;
        while (_at < _text.size() && _text[_at] >= '0' && _text[_at] <= '9')
            n = n * 10 + (_text[_at++] - '0'), ++digits;
        if (digits == 0) throw std::runtime_error("expected a number");
        return n;
    }
    std::string string() {
        const char code = peek();
        ++_at;
        if (code == 'R') {
            const std::size_t index = number();
            if (index >= _strings.size()) throw std::runtime_error("bad string reference");
            return _strings[index];
        }
        if (code != 'y') throw std::runtime_error("expected a string");
        const std::size_t length = number();
        expect(':');
        // The length counts encoded characters, so "%41" uses three of them and yields one byte.
        if (_at + length > _text.size()) throw std::runtime_error("string runs past the end");
        std::string decoded;
        for (std::size_t i = _at; i < _at + length; ++i) {
            // A '%' among the last two characters stays literal.
            if (_text[i] == '%' && i + 2 < _at + length) {
                decoded += static_cast<char>(std::stoi(_text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                decoded += _text[i];
            }
        }
        _at += length;
        // Only 'y' strings are stored; a reference adds no entry, so indices follow first
        // appearance.
        _strings.push_back(decoded);
        return decoded;
    }

    const std::string& _text;
    std::size_t _at = 0;
    std::vector<std::string> _strings;
};

}  // namespace

std::vector<ManifestRecord> parseManifest(const std::string& text) {
    return RecordReader(text).records();
}

}  // namespace assettest
