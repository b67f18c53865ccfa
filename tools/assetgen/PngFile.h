#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

// PNG encoding with fixed settings (8-bit RGBA, zlib level 6, no time or text chunks), so equal
// pictures give equal bytes.
class PngFile {
public:
    static std::vector<std::uint8_t> encode(const Canvas& canvas);
};

}  // namespace assetgen
