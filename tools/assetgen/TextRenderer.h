#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

// Coverage of rendered text: one alpha value per pixel, tight around the ink plus a margin.
struct TextMask {
    int width = 0, height = 0;
    std::vector<float> alpha;
    float at(int x, int y) const {
        return (x < 0 || y < 0 || x >= width || y >= height)
                   ? 0.0f
                   : alpha[static_cast<std::size_t>(y) * width + x];
    }
    // The mask grown by `radius` pixels (for outlines and shadows).
    TextMask grown(float radius) const;
};

// Renders lines of text with FreeType from a font file on disk.
class TextRenderer {
public:
    explicit TextRenderer(const std::string& fontPath);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The text at `pixelSize` with extra letter spacing, surrounded by `margin` empty pixels.
    TextMask render(const std::string& text, int pixelSize, int margin = 0,
                    float letterSpacing = 0) const;
    // Paints the mask onto the canvas with its top-left corner at (x, y).
    static void paint(Canvas& canvas, const TextMask& mask, float x, float y, const Paint& paint);

private:
    void* _library = nullptr;
    void* _face = nullptr;
};

}  // namespace assetgen
