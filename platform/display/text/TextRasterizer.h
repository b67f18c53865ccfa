#pragma once

#include <cstdint>

#include "platform/display/text/GlyphCache.h"
#include "platform/display/text/TextLayout.h"

namespace platform {

class BitmapData;

// Paints laid-out text into a bitmap: the visible lines from a first line on, shifted left by
// a horizontal scroll, cut to the bitmap; glyphs are laid over what is there in their colour,
// with their grey coverage as opacity.
class TextRasterizer {
public:
    struct View {
        int firstLine = 0;       // the first line shown at the top of the field
        double scrollH = 0;      // pixels scrolled to the left
        int selectionBegin = 0;  // selection highlighted when begin < end
        int selectionEnd = 0;
        int caret = -1;  // caret drawn before this character when >= 0
        std::uint32_t selectionColor = 0xFF3875D7u;
    };

    static void paint(const TextLayout& layout, const View& view, BitmapData& target);

private:
    static void paintLine(const TextLayout& layout, const TextLayout::Line& line, double dy,
                          const View& view, BitmapData& target);
    static void blitGlyph(BitmapData& target, const GlyphCache::Glyph& glyph, int penX,
                          int baseline, std::uint32_t rgb);
    static void fill(BitmapData& target, int x0, int y0, int x1, int y1, std::uint32_t argb);
};

}  // namespace platform
