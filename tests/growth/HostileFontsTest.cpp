// The hostile fonts the growth check reads: each must be a font the loader takes and draws, and
// hold as many of its records as it was asked for, so that a reader's cost is measured over all
// of them; a count its format cannot hold is refused rather than cut short.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "HostileFontShapes.h"
#include "HostileFonts.h"
#include "platform/display/text/Font.h"
#include "platform/display/text/FontFace.h"
#include "platform/display/text/GlyphCache.h"

namespace hostile_fonts_test {

using namespace growthinput;
platform::Ref<platform::Font> load(const std::string& bytes) {
    return platform::Font::fromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// Draws as the font fuzz target does, plain and with synthetic bold and slant, with kerning; the
// width of the 'A' drawn at 12 px each way.
std::vector<int> drawnWidthsOfA(platform::Font& font) {
    std::vector<int> widths;
    for (bool styled : {false, true}) {
        platform::GlyphCache& glyphs = font.face()->cache(12, styled, styled);
        char32_t previous = 0;
        for (char32_t c : {U'A', U'g', U'0', U' ', U'\u00E9', U'\u20AC', U'A'}) {
            const platform::GlyphCache::Glyph& glyph = glyphs.glyph(c);
            EXPECT_EQ(glyph.coverage.size(), static_cast<std::size_t>(glyph.width) * glyph.height);
            if (previous) glyphs.kerning(previous, c);
            previous = c;
        }
        widths.push_back(glyphs.glyph(U'A').width);
    }
    return widths;
}

// A font the loader takes, named by its family, that draws its 'A' and holds all it was asked for.
void expectWhole(const HostileFontShape& shape, std::size_t n) {
    SCOPED_TRACE(std::string(shape.name) + ", " + std::to_string(n));
    const auto font = load(shape.make(n));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->get_fontName(), HOSTILE_FONT_FAMILY);
    const FT_Face face = font->face()->handle();
    EXPECT_EQ(FT_Get_Char_Index(face, U'A'), GLYPH_OF_A);
    for (int width : drawnWidthsOfA(*font)) EXPECT_GT(width, 0);
    EXPECT_EQ(shape.counted(*font->face(), n), shape.expected(n));
}

TEST(HostileFonts, EachLoadsDrawsItsLetterAndHoldsAllItWasAskedFor) {
    for (const HostileFontShape& shape : hostileFontShapes()) {
        for (std::size_t n : {4, 64}) expectWhole(shape, n);
    }
}

TEST(HostileFonts, EachBuildsTheMostItsFormatHoldsAndRefusesMore) {
    for (const HostileFontShape& shape : hostileFontShapes()) {
        if (shape.most == std::numeric_limits<std::size_t>::max()) continue;
        expectWhole(shape, shape.most);
        EXPECT_THROW(shape.make(shape.most + 1), std::length_error) << shape.name;
    }
}

}  // namespace hostile_fonts_test
