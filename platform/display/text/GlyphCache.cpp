#include "platform/display/text/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr double FIXED_26_6 = 64.0;

// Fills a glyph's size and coverage from a bitmap of one byte a pixel, 0 to num_grays - 1.
void copyGrayRows(const FT_Bitmap& gray, GlyphCache::Glyph& g) {
    g.width = static_cast<int>(gray.width);
    g.height = static_cast<int>(gray.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
    const int darkest = std::max(1, gray.num_grays - 1);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* row = gray.buffer + static_cast<std::ptrdiff_t>(y) * gray.pitch;
        std::uint8_t* out = g.coverage.data() + static_cast<std::size_t>(y) * g.width;
        if (darkest == 255) {
            std::memcpy(out, row, static_cast<std::size_t>(g.width));
        } else {
            for (int x = 0; x < g.width; ++x) out[x] = std::min(255, row[x] * 255 / darkest);
        }
    }
}

// Fills a glyph's size and coverage from its rendered bitmap.
void copyCoverage(FT_Library library, const FT_Bitmap& bm, GlyphCache::Glyph& g) {
    // A glyph with no pixels (a space, or an outline with rows but no width) may come without a
    // buffer at all: it keeps an empty coverage, whatever its sizes say.
    if (!bm.buffer || bm.width == 0 || bm.rows == 0) return;
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.pitch >= static_cast<int>(bm.width)) {
        copyGrayRows(bm, g);
        return;
    }
    // A bitmap font's glyphs come as they are stored, 1, 2 or 4 bits a pixel (or rows stored
    // bottom up): FreeType spreads them to a byte a pixel first.
    FT_Bitmap gray;
    FT_Bitmap_Init(&gray);
    if (FT_Bitmap_Convert(library, &bm, &gray, 1) == 0 && gray.buffer) copyGrayRows(gray, g);
    FT_Bitmap_Done(library, &gray);
}

// "U+0041".
std::string codePoint(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// A number as short as it goes, whatever the locale: "12", "12.5".
std::string shortNumber(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace

GlyphCache::GlyphCache(FT_Face face, double size, bool emboldened, bool slanted,
                       DamageReport reportDamage)
    : _face(face),
      _size(size),
      _emboldened(emboldened),
      _slanted(slanted),
      _maxReach(std::lround(MAX_REACH_IN_SIZES * size * FIXED_26_6)),
      _reportDamage(std::move(reportDamage)) {
    if (FT_New_Size(_face, &_ftSize) != 0) _ftSize = nullptr;
    activate();
    FT_Set_Char_Size(_face, 0, static_cast<FT_F26Dot6>(std::lround(size * FIXED_26_6)), 72, 72);
    const FT_Size_Metrics& m = _face->size->metrics;
    _ascent = m.ascender / FIXED_26_6;
    _descent = -m.descender / FIXED_26_6;
    if (_ascent <= 0 && _descent <= 0) {  // fonts without usable metrics
        _ascent = std::ceil(size * 0.8);
        _descent = std::ceil(size * 0.2);
    }
    if (FT_IS_SCALABLE(_face)) {
        double scale = m.y_scale / 65536.0 / FIXED_26_6;
        _underlineThickness =
            std::max(1, static_cast<int>(std::lround(_face->underline_thickness * scale)));
        _underlinePosition =
            std::max(1, static_cast<int>(std::lround(-_face->underline_position * scale)));
    }
}

GlyphCache::~GlyphCache() {
    if (_ftSize) FT_Done_Size(_ftSize);
}

void GlyphCache::activate() {
    if (_ftSize) FT_Activate_Size(_ftSize);
}

const GlyphCache::Glyph& GlyphCache::glyph(char32_t c) {
    if (c < DIRECT) {
        if (_direct.empty()) {
            _direct.resize(DIRECT);
            _directLoaded.assign(DIRECT, false);
        }
        if (!_directLoaded[c]) {
            _direct[c] = rasterise(c);
            _directLoaded[c] = true;
        }
        return _direct[c];
    }
    auto found = _glyphs.find(c);
    if (found != _glyphs.end()) return found->second;
    return _glyphs.emplace(c, rasterise(c)).first->second;
}

GlyphCache::Glyph GlyphCache::rasterise(char32_t c) {
    Glyph g;
    activate();
    g.index = FT_Get_Char_Index(_face, c);
    if (FT_Load_Glyph(_face, g.index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0 &&
        FT_Load_Glyph(_face, g.index, FT_LOAD_DEFAULT) != 0)
        return g;
    FT_GlyphSlot slot = _face->glyph;
    if (reachesTooFar(slot, c)) {
        g.advance = static_cast<int>(std::lround(slot->advance.x / FIXED_26_6));
        return g;
    }
    if (_slanted && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Oblique(slot);
    if (_emboldened) FT_GlyphSlot_Embolden(slot);
    g.advance = static_cast<int>(std::lround(slot->advance.x / FIXED_26_6));
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    copyCoverage(slot->library, slot->bitmap, g);
    return g;
}

// A walk over the outline's points, far less than what rendering it costs.
bool GlyphCache::reachesTooFar(FT_GlyphSlot slot, char32_t c) const {
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const FT_Pos reach = std::max({-box.xMin, box.xMax, -box.yMin, box.yMax});
    if (reach <= _maxReach) return false;
    if (_reportDamage) {
        _reportDamage("its glyph of " + codePoint(c) + " reaches " +
                      std::to_string((reach + 63) / 64) + " pixels from its origin at " +
                      shortNumber(_size) + " px, more than " + shortNumber(MAX_REACH_IN_SIZES) +
                      " times its size; such glyphs are drawn empty");
    }
    return true;
}

int GlyphCache::kerning(char32_t left, char32_t right) {
    if (!FT_HAS_KERNING(_face)) return 0;
    activate();
    FT_Vector delta{};
    if (FT_Get_Kerning(_face, glyph(left).index, glyph(right).index, FT_KERNING_DEFAULT, &delta) !=
        0)
        return 0;
    return static_cast<int>(std::lround(delta.x / FIXED_26_6));
}

}  // namespace platform
