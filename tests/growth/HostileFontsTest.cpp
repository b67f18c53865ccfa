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

#include "HostileFonts.h"
#include "platform/display/text/Font.h"
#include "platform/display/text/FontFace.h"
#include "platform/display/text/GlyphCache.h"

namespace hostile_fonts_test {

using namespace growthinput;
using Counts = std::vector<long long>;

struct HostileShape {
    const char* name;
    std::function<std::string(std::size_t)> make;
    std::size_t most;  // the largest count its format holds
    // What a reader counts in the loaded face for a count `n`, and what it must find.
    std::function<Counts(platform::FontFace&, std::size_t n)> counted;
    std::function<Counts(std::size_t n)> expected;
};

platform::Ref<platform::Font> load(const std::string& bytes) {
    return platform::Font::fromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

long long tableCount(FT_Face face) {
    FT_ULong count = 0;
    FT_Sfnt_Table_Info(face, 0, nullptr, &count);
    return static_cast<long long>(count);
}

// The table of that tag as FreeType reads it (a WOFF font's unpacked); empty when it has none.
std::vector<std::uint8_t> tableBytes(FT_Face face, const std::string& tag) {
    const FT_ULong id = FT_MAKE_TAG(tag[0], tag[1], tag[2], tag[3]);
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, id, 0, nullptr, &length) != 0) return {};
    std::vector<std::uint8_t> bytes(length);
    if (FT_Load_Sfnt_Table(face, id, 0, bytes.data(), &length) != 0) return {};
    return bytes;
}

long long bigEndianNumber(const std::vector<std::uint8_t>& bytes) {
    long long value = 0;
    for (std::uint8_t byte : bytes) value = value << 8 | byte;
    return value;
}

// The characters the face's character map holds, walked as a reader of all of them walks it.
long long charactersMapped(FT_Face face) {
    long long count = 0;
    FT_UInt glyph = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0;
         c = FT_Get_Next_Char(face, c, &glyph))
        ++count;
    return count;
}

long long pointsOfA(FT_Face face) {
    if (FT_Load_Glyph(face, GLYPH_OF_A, FT_LOAD_NO_SCALE) != 0) return -1;
    return face->glyph->outline.n_points;
}

long long unscaledKerningOfAA(FT_Face face) {
    FT_Vector kerning{};
    FT_Get_Kerning(face, GLYPH_OF_A, GLYPH_OF_A, FT_KERNING_UNSCALED, &kerning);
    return kerning.x;
}

long long asCount(std::size_t n) { return static_cast<long long>(n); }

// Counts of the character map: the last segment's character goes to the 'A', and every
// character is met.
Counts cmapCounts(platform::FontFace& face, std::size_t n) {
    return {FT_Get_Char_Index(face.handle(), cmapSegmentCharacter(n - 1)),
            charactersMapped(face.handle())};
}
Counts cmapExpected(std::size_t n) { return {GLYPH_OF_A, asCount(n) + 1}; }

const std::vector<HostileShape>& hostileShapes() {
    static const std::vector<HostileShape> shapes = {
        {"many glyphs", sfntOfManyGlyphs, MAX_EXTRA_GLYPHS,
         [](platform::FontFace& face, std::size_t) { return Counts{face.handle()->num_glyphs}; },
         [](std::size_t n) { return Counts{asCount(n) + 2}; }},
        {"many tables", sfntOfManyTables, MAX_EXTRA_TABLES,
         [](platform::FontFace& face, std::size_t n) {
             return Counts{tableCount(face.handle()),
                           bigEndianNumber(tableBytes(face.handle(), extraTableTag(n - 1)))};
         },
         [](std::size_t n) {
             return Counts{asCount(n + FONT_TABLES), asCount(n) - 1};
         }},
        {"many name records", sfntOfManyNameRecords, MAX_NAME_RECORDS,
         [](platform::FontFace& face, std::size_t) {
             return Counts{FT_Get_Sfnt_Name_Count(face.handle())};
         },
         [](std::size_t n) { return Counts{asCount(n) + 2}; }},
        {"many cmap segments", sfntOfManyCmapSegments, MAX_CMAP_SEGMENTS, cmapCounts, cmapExpected},
        {"many cmap groups", sfntOfManyCmapGroups, MAX_CMAP_GROUPS, cmapCounts, cmapExpected},
        {"one glyph of many points", sfntOfOneGlyphOfManyPoints, MAX_GLYPH_POINTS,
         [](platform::FontFace& face, std::size_t) { return Counts{pointsOfA(face.handle())}; },
         // The letter has 11 points of its own.
         [](std::size_t n) { return Counts{std::max<long long>(asCount(n), 11)}; }},
        {"WOFF of many packed tables", woffOfManyTables, MAX_WOFF_TABLES,
         [](platform::FontFace& face, std::size_t n) {
             const std::vector<std::uint8_t> last = tableBytes(face.handle(), extraTableTag(n - 1));
             const auto filled = std::count(last.begin(), last.end(), (n - 1) % 256);
             return Counts{tableCount(face.handle()), static_cast<long long>(filled)};
         },
         [](std::size_t n) {
             return Counts{asCount(n + FONT_TABLES), asCount(WOFF_TABLE_BYTES)};
         }},
        {"collection of many fonts", collectionOfManyFonts, std::numeric_limits<std::size_t>::max(),
         [](platform::FontFace& face, std::size_t) { return Counts{face.handle()->num_faces}; },
         [](std::size_t n) { return Counts{asCount(n)}; }},
        {"many kerning pairs", sfntOfManyKerningPairs, MAX_KERNING_PAIRS,
         [](platform::FontFace& face, std::size_t) {
             return Counts{unscaledKerningOfAA(face.handle()),
                           face.cache(20, false, false).kerning(U'A', U'A')};
         },
         // -250 of 1000 units to the em at 20 px is 5 px, which FreeType lessens below 25 px by
         // the size over 25.
         [](std::size_t) {
             return Counts{KERNING_OF_A_A, -4};
         }},
    };
    return shapes;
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
void expectWhole(const HostileShape& shape, std::size_t n) {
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
    for (const HostileShape& shape : hostileShapes()) {
        for (std::size_t n : {4, 64}) expectWhole(shape, n);
    }
}

TEST(HostileFonts, EachBuildsTheMostItsFormatHoldsAndRefusesMore) {
    for (const HostileShape& shape : hostileShapes()) {
        if (shape.most == std::numeric_limits<std::size_t>::max()) continue;
        expectWhole(shape, shape.most);
        EXPECT_THROW(shape.make(shape.most + 1), std::length_error) << shape.name;
    }
}

}  // namespace hostile_fonts_test
