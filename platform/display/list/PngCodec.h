#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class DataFile;

// PNG reading and writing through libpng, on non-premultiplied ARGB pixels.
//
// Decoding keeps to a budget, checked on the file's header before anything is allocated for
// its pixels or read beyond it: at most MAX_SIDE pixels on a side and MAX_PIXELS in all, and
// no more pixels than the file's bytes can hold (deflate packs at most 1032 bytes into one).
// Every chunk before the image data must lie within the file before libpng reads it, as libpng
// takes memory for such a chunk's whole stated length first. Of the ancillary chunks before the
// image data, libpng sees only those the pixels depend on (transparency, gamma, primaries, and
// the first colour profile when it states at most MAX_PROFILE_BYTES): text and other profiles,
// which it would unpack and keep, are left out, so that decoding costs at most a copy of the
// file and MAX_PROFILE_BYTES besides the pixels. A picture file is read only up to MAX_FILE_BYTES.
class PngCodec {
public:
    // 16384 on a side (a strip of frames), and 8192 x 8192 in all: a 256 MiB surface, the
    // largest texture most graphics cards take and more than any game atlas needs.
    static constexpr std::uint32_t MAX_SIDE = 16384;
    static constexpr std::uint64_t MAX_PIXELS = 8192ull * 8192;
    // A real picture of the largest size, 8-bit RGBA, compresses well below its 256 MiB.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t(256) << 20;
    // The most that a picture's colour profile may state it unpacks to for libpng to read it
    // (libpng takes that much memory for it at once): real profiles take 0.5 to 64 KiB, the
    // standard sRGB ones 3 and 60 KiB.
    static constexpr std::uint32_t MAX_PROFILE_BYTES = std::uint32_t(1) << 20;
    static constexpr const char* NOT_PNG = "not a PNG image, or damaged";

    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;  // ARGB, row after row
    };

    // False when the bytes are not a PNG image libpng can read, or one beyond the budget, or the
    // memory for its pixels cannot be had; `problem` (when given) then says which, in words.
    static bool decode(const std::uint8_t* data, std::size_t size, Image& out,
                       std::string* problem = nullptr);
    // Reads and decodes an open picture file from its start; its header is checked before the
    // rest is read, so a file that is no picture or claims too much is refused at once.
    static bool decodeFile(DataFile& file, Image& out, std::string* problem = nullptr);
    // The PNG file of width x height ARGB pixels (row stride `stride` pixels); empty on error.
    static std::vector<std::uint8_t> encode(const std::uint32_t* pixels, int width, int height,
                                            int stride, bool withAlpha);
};

}  // namespace platform
