/*
 * Rasterises a byte string with FreeType into a float coverage mask and blends such masks onto a
 * Canvas through a Paint. The constructor opens the library and face, which are held as void
 * pointers until the destructor, so copying is disabled. render measures pen positions and ink
 * extent in one pass and draws glyph bitmaps in a second. grown can widen the result for outlines
 * or shadows before paint places it.
 */
#include "tools/assetgen/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

TextMask TextMask::grown(float radius) const {
    // Padding by r = ceil(radius) on each side keeps growth unclipped: radius 1.5 gives r = 2, so
    // a 10-wide mask becomes 14 wide.
    const int r = static_cast<int>(std::ceil(radius));
    TextMask out;
    out.width = width + 2 * r;
    out.height = height + 2 * r;
    out.alpha.assign(static_cast<std::size_t>(out.width) * out.height, 0.0f);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    if (d > radius + 0.5f) continue;
                    // Weights fade over one pixel at the rim: with radius 1.5, offset (1, 1) at
                    // distance 1.41 weighs 0.59 and offset (2, 0) weighs 0.
                    const float edge = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                    best = std::max(best, at(x - r + dx, y - r + dy) * edge);
                }
            }
            out.alpha[static_cast<std::size_t>(y) * out.width + x] = best;
        }
    }
    return out;
}

TextRenderer::TextRenderer(const std::string& fontPath) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("freetype: init failed");
    // If the face fails to open, the library is freed here, because the destructor never runs for
    // a constructor that throws.
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        throw std::runtime_error("freetype: cannot open " + fontPath);
    }
    _library = library;
    _face = face;
}

TextRenderer::~TextRenderer() {
    FT_Done_Face(static_cast<FT_Face>(_face));
    FT_Done_FreeType(static_cast<FT_Library>(_library));
}

TextMask TextRenderer::render(const std::string& text, int pixelSize, int margin,
                              float letterSpacing) const {
    auto face = static_cast<FT_Face>(_face);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    // Metrics are 26.6 fixed point, so >> 6 yields whole pixels. The descender is negative, hence
    // the negation, and the mask height comes from these metrics rather than from the ink.
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    // First pass: the pen positions and the ink's horizontal extent.
    float pen = 0;
    int inkLeft = 1 << 30, inkRight = -(1 << 30);
    std::vector<float> pens;
    for (unsigned char c : text) {
        FT_Load_Char(face, c, FT_LOAD_RENDER);
        const FT_GlyphSlot g = face->glyph;
        pens.push_back(pen);
        if (g->bitmap.width > 0) {
            inkLeft = std::min(inkLeft, static_cast<int>(std::floor(pen)) + g->bitmap_left);
            inkRight = std::max(inkRight, static_cast<int>(std::floor(pen)) + g->bitmap_left +
                                              static_cast<int>(g->bitmap.width));
        }
        // advance.x is also 26.6, so 640 adds 10 px plus letterSpacing. The pen stays fractional,
        // while glyphs are placed at its floor.
        pen += static_cast<float>(g->advance.x) / 64.0f + letterSpacing;
    }
    if (inkLeft > inkRight) inkLeft = inkRight = 0;
    TextMask mask;
    mask.width = inkRight - inkLeft + 2 * margin;
    mask.height = ascent + descent + 2 * margin;
    mask.alpha.assign(static_cast<std::size_t>(mask.width) * mask.height, 0.0f);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The glyph slot holds only the last loaded glyph, so each one is loaded again.
        // Subtracting inkLeft puts the leftmost ink at x = margin.
        FT_Load_Char(face, static_cast<unsigned char>(text[i]), FT_LOAD_RENDER);
        const FT_GlyphSlot g = face->glyph;
        const int ox = static_cast<int>(std::floor(pens[i])) + g->bitmap_left - inkLeft + margin;
        const int oy = margin + ascent - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row) {
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const int x = ox + static_cast<int>(col), y = oy + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) continue;
                float& cell = mask.alpha[static_cast<std::size_t>(y) * mask.width + x];
                cell = std::max(cell, g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f);
            }
        }
    }
    return mask;
}

void TextRenderer::paint(Canvas& canvas, const TextMask& mask, float x, float y,
                         const Paint& paint) {
    const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
    for (int j = 0; j < mask.height; ++j)
        for (int i = 0; i < mask.width; ++i) {
            const float a = mask.at(i, j);
            if (a > 0) canvas.blend(ix + i, iy + j, paint(ix + i + 0.5f, iy + j + 0.5f), a);
        }
}

}  // namespace assetgen
