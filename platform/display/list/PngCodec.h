#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// PNG reading and writing through libpng, on non-premultiplied ARGB pixels.
class PngCodec {
public:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;  // ARGB, row after row
    };

    // False when the bytes are not a PNG image libpng can read.
    static bool decode(const std::uint8_t* data, std::size_t size, Image& out);
    // The PNG file of width x height ARGB pixels (row stride `stride` pixels); empty on error.
    static std::vector<std::uint8_t> encode(const std::uint32_t* pixels, int width, int height,
                                            int stride, bool withAlpha);
};

}  // namespace platform
