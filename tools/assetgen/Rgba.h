#pragma once

#include <algorithm>
#include <cstdint>

namespace assetgen {

// A colour with straight (not premultiplied) alpha, every channel in 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;

    static Rgba hex(std::uint32_t rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
                alpha};
    }
    Rgba withAlpha(float alpha) const { return {r, g, b, alpha}; }
    Rgba scaled(float k) const {
        return {std::clamp(r * k, 0.0f, 1.0f), std::clamp(g * k, 0.0f, 1.0f),
                std::clamp(b * k, 0.0f, 1.0f), a};
    }
    // Linear mix toward `other` by t (alpha mixed too).
    Rgba mix(const Rgba& other, float t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t,
                a + (other.a - a) * t};
    }
};

}  // namespace assetgen
