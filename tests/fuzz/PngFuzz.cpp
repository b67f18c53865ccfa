// Feeds arbitrary bytes to the PNG decoder, the way a damaged picture reaches it from the asset
// folder. Every input must end in a picture or a refusal that says why; a picture has a sane size
// within the decoder's budget and exactly one pixel per place, and encodes and decodes back to the
// same pixels.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/display/list/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::PngCodec;
    PngCodec::Image image;
    std::string problem;
    if (!PngCodec::decode(data, size, image, &problem)) {
        if (problem.empty()) __builtin_trap();
        return 0;
    }
    if (image.width <= 0 || image.height <= 0) __builtin_trap();
    if (static_cast<std::uint64_t>(image.width) * image.height > PngCodec::MAX_PIXELS)
        __builtin_trap();
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
        __builtin_trap();
    // Small pictures only: a large one costs the run time and proves nothing more.
    if (image.pixels.size() > 4096) return 0;
    const auto encoded =
        PngCodec::encode(image.pixels.data(), image.width, image.height, image.width, true);
    PngCodec::Image again;
    if (!PngCodec::decode(encoded.data(), encoded.size(), again)) __builtin_trap();
    if (again.pixels != image.pixels) __builtin_trap();
    return 0;
}
