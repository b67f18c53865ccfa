/*
 * Draws a TextLayout into a bitmap line by line. paint takes lines from view.firstLine until one
 * starts below the bitmap, shifting them up so the first shown line sits just below the top
 * gutter. For each line, paintLine draws the selection background, then glyphs and underlines,
 * then the caret, so glyphs lie over the highlight. fill and blitGlyph clip everything to the
 * bitmap. Positions come from the layout's charX, so the layout must have been aligned.
 */
#include "platform/display/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>

#include "platform/display/list/BitmapData.h"
#include "platform/display/renderer/PixelOps.h"

namespace platform {

namespace {

// Whole pixels from layout positions; far-off positions (huge margins, say) are pinned well
// outside any bitmap so that the integer arithmetic after them cannot overflow.
int pixel(double v) {
    // 2^24 is far beyond any bitmap size; the negated comparisons also send NaN to the negative
    // pin.
    constexpr double LIMIT = 1 << 24;
    if (!(v > -LIMIT)) return -(1 << 24);
    if (!(v < LIMIT)) return 1 << 24;
    return static_cast<int>(std::lround(v));
}

}  // namespace

void TextRasterizer::paint(const TextLayout& layout, const View& view, BitmapData& target) {
    const auto& lines = layout.lines();
    if (lines.empty() || !target.hasPixels()) return;
    // An out-of-range firstLine is clamped to a real line. A first line at y = 40 gives dy = 38,
    // so it is drawn at y = 2.
    int first = std::clamp(view.firstLine, 0, static_cast<int>(lines.size()) - 1);
    double dy = lines[first].y - TextLayout::GUTTER;  // scrolled lines move up by this much
    for (std::size_t k = static_cast<std::size_t>(first); k < lines.size(); ++k) {
        // Lines rise in y, so the first one starting at or below the bottom edge ends the loop.
        if (lines[k].y - dy >= target.get_height()) break;
        paintLine(layout, lines[k], dy, view, target);
    }
}

void TextRasterizer::paintLine(const TextLayout& layout, const TextLayout::Line& line, double dy,
                               const View& view, BitmapData& target) {
    // Selection and caret rows cover ascent plus descent but not leading; the baseline sits one
    // ascent below the top.
    const int top = pixel(line.y - dy);
    const int bottom = top + pixel(line.ascent + line.descent);
    const int baseline = top + pixel(line.ascent);
    auto screenX = [&](int index) { return pixel(layout.charX(index) - view.scrollH); };
    // The selection is cut to this line's shown characters, so a selection covering only break
    // characters draws nothing here.
    int selBegin = std::max(view.selectionBegin, line.begin);
    int selEnd = std::min(view.selectionEnd, line.end);
    if (selBegin < selEnd)
        fill(target, screenX(selBegin), top, screenX(selEnd), bottom, view.selectionColor);

    for (int i = line.begin; i < line.end; ++i) {
        const TextLayout::Style& style = layout.styleAt(i);
        // Characters without a font draw nothing but keep their space.
        if (!style.cache) continue;
        // The colour's top byte is dropped; glyphs are drawn opaque, with their coverage giving
        // the opacity.
        auto rgb = static_cast<std::uint32_t>(style.color) & 0xFFFFFFu;
        int penX = screenX(i);
        blitGlyph(target, style.cache->glyph(layout.charAt(i)), penX, baseline, rgb);
        if (style.underline) {
            int y = baseline + style.cache->underlinePosition();
            // The underline spans the character's advance, at the cache's underline offset from
            // the baseline.
            int w = pixel(layout.charAdvance(i));
            fill(target, penX, y, penX + w, y + style.cache->underlineThickness(),
                 0xFF000000u | rgb);
        }
    }
    // At a soft line end the caret belongs to the start of the next line.
    bool softEnd = line.next == line.end && line.end < layout.length();
    // A caret at the end of a wrapped line is drawn at the start of the next line instead; at a
    // hard break or the text's end it stays on this line. A caret of -1 lies before every line and
    // draws nothing.
    bool caretHere =
        view.caret >= line.begin && view.caret <= line.end && !(view.caret == line.end && softEnd);
    if (caretHere) {
        // The caret takes the colour of the character before it, or at a line start the colour of
        // that line's first character (or the default style).
        const TextLayout::Style& style =
            view.caret > line.begin ? layout.styleAt(view.caret - 1) : layout.styleNear(line.begin);
        int x = screenX(view.caret);
        fill(target, x, top, x + 1, bottom,
             0xFF000000u | (static_cast<std::uint32_t>(style.color) & 0xFFFFFFu));
    }
}

// Clips to the bitmap by starting each loop at max(0, -origin) and stopping at the edge, so glyphs
// partly off the left or top are drawn only where they overlap. Zero-coverage pixels are skipped.
void TextRasterizer::blitGlyph(BitmapData& target, const GlyphCache::Glyph& glyph, int penX,
                               int baseline, std::uint32_t rgb) {
    const int w = target.get_width(), h = target.get_height();
    const int x0 = penX + glyph.left, y0 = baseline - glyph.top;
    const std::uint32_t src = 0xFF000000u | rgb;
    std::uint32_t* pixels = target.pixels();
    for (int gy = std::max(0, -y0); gy < glyph.height && y0 + gy < h; ++gy) {
        const std::uint8_t* row =
            glyph.coverage.data() + static_cast<std::size_t>(gy) * glyph.width;
        std::uint32_t* out = pixels + static_cast<std::size_t>(y0 + gy) * w;
        for (int gx = std::max(0, -x0); gx < glyph.width && x0 + gx < w; ++gx) {
            if (row[gx]) out[x0 + gx] = PixelOps::over(out[x0 + gx], src, row[gx]);
        }
    }
}

// Clamps the rectangle to the bitmap, so an empty or inverted one draws nothing. Each pixel is
// composited over using the colour's own alpha.
void TextRasterizer::fill(BitmapData& target, int x0, int y0, int x1, int y1, std::uint32_t argb) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, target.get_width());
    y1 = std::min(y1, target.get_height());
    std::uint32_t* pixels = target.pixels();
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = pixels + static_cast<std::size_t>(y) * target.get_width();
        for (int x = x0; x < x1; ++x) row[x] = PixelOps::over(row[x], argb);
    }
}

}  // namespace platform
