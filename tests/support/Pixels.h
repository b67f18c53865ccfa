#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/display/list/BitmapData.h"

namespace testsupport {

// The pixel at (x, y) as 0xAARRGGBB, the form colour literals compare with.
inline std::uint32_t pixelAt(const platform::BitmapData& bitmap, int x, int y) {
    return static_cast<std::uint32_t>(bitmap.getPixel32(x, y));
}

// A 0xAARRGGBB literal as the signed int the bitmap calls take and return.
inline int argb(std::uint32_t value) { return static_cast<int>(value); }

// Channels of a 0xAARRGGBB pixel as 0-255.
inline int alphaOf(std::uint32_t argb) { return static_cast<int>((argb >> 24) & 0xFF); }
inline int redOf(std::uint32_t argb) { return static_cast<int>((argb >> 16) & 0xFF); }
inline int greenOf(std::uint32_t argb) { return static_cast<int>((argb >> 8) & 0xFF); }
inline int blueOf(std::uint32_t argb) { return static_cast<int>(argb & 0xFF); }

// More than half covered.
inline bool isOpaque(std::uint32_t argb) { return alphaOf(argb) > 0x80; }
// Any coverage at all: the box of such pixels moves exactly with the copies drawn.
inline bool hasInk(std::uint32_t argb) { return alphaOf(argb) != 0; }

// The box covering the pixels a test looks for; empty when none matched.
struct PixelBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
    bool empty() const { return count == 0; }
};

using PixelTest = std::function<bool(std::uint32_t argb)>;

inline PixelBox findPixels(const platform::BitmapData& bitmap, const PixelTest& test) {
    PixelBox box;
    for (int y = 0; y < bitmap.get_height(); ++y) {
        for (int x = 0; x < bitmap.get_width(); ++x) {
            if (!test(static_cast<std::uint32_t>(bitmap.getPixel32(x, y)))) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
            ++box.count;
        }
    }
    return box;
}

}  // namespace testsupport
