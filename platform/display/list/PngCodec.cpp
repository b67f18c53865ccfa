#include "platform/display/list/PngCodec.h"

#include <png.h>

#include <cstring>

namespace platform {

namespace {

// Images beyond this many pixels are refused rather than allocated.
constexpr png_uint_32 kMaxPixels = 16384u * 16384u;

std::uint32_t fromRgba(const std::uint8_t* p) {
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}

}  // namespace

bool PngCodec::decode(const std::uint8_t* data, std::size_t size, Image& out) {
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384 ||
        image.width * image.height > kMaxPixels) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = fromRgba(&rgba[i * 4]);
    return true;
}

std::vector<std::uint8_t> PngCodec::encode(const std::uint32_t* pixels, int width, int height,
                                           int stride, bool withAlpha) {
    if (!pixels || width <= 0 || height <= 0 || stride < width) return {};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * stride + x];
            std::uint8_t* o = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            o[0] = p >> 16, o[1] = p >> 8, o[2] = p, o[3] = withAlpha ? p >> 24 : 0xFF;
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

}  // namespace platform
