/*
 * Builds, once and on the first call, the table that growth tests walk: each hostile font's maker,
 * the largest count its format holds, and a pair of functions, one reading values out of the
 * loaded face and one giving the values it must find for the same count. The helpers read those
 * values straight from FreeType through the face's handle, so they see what the font parser itself
 * sees.
 */
#include "HostileFontShapes.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>
#include <limits>

#include "HostileFonts.h"
#include "platform/display/text/GlyphCache.h"

namespace growthinput {

namespace {

long long tableCount(FT_Face face) {
    FT_ULong count = 0;
    // With no buffer, FreeType writes the number of tables in the font into `count`.
    FT_Sfnt_Table_Info(face, 0, nullptr, &count);
    return static_cast<long long>(count);
}

// The table of that tag as FreeType reads it (a WOFF font's unpacked); empty when it has none.
std::vector<std::uint8_t> tableBytes(FT_Face face, const std::string& tag) {
    // The tag must have four characters, as every tag extraTableTag makes does.
    const FT_ULong id = FT_MAKE_TAG(tag[0], tag[1], tag[2], tag[3]);
    FT_ULong length = 0;
    // The first call only asks for the length; the second fills a buffer of that length.
    if (FT_Load_Sfnt_Table(face, id, 0, nullptr, &length) != 0) return {};
    std::vector<std::uint8_t> bytes(length);
    if (FT_Load_Sfnt_Table(face, id, 0, bytes.data(), &length) != 0) return {};
    return bytes;
}

long long bigEndianNumber(const std::vector<std::uint8_t>& bytes) {
    long long value = 0;
    // Reads bytes most significant first: {0, 0, 1, 2} gives 258, and no bytes give 0.
    for (std::uint8_t byte : bytes) value = value << 8 | byte;
    return value;
}

// The characters the face's character map holds, walked as a reader of all of them walks it.
long long charactersMapped(FT_Face face) {
    long long count = 0;
    FT_UInt glyph = 0;
    // The walk ends when FreeType hands back glyph 0.
    for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0;
         c = FT_Get_Next_Char(face, c, &glyph))
        ++count;
    return count;
}

long long pointsOfA(FT_Face face) {
    // -1 marks a glyph that failed to load; it never matches an expected count, which is at least
    // 11.
    if (FT_Load_Glyph(face, GLYPH_OF_A, FT_LOAD_NO_SCALE) != 0) return -1;
    return face->glyph->outline.n_points;
}

long long unscaledKerningOfAA(FT_Face face) {
    // Zeroed first, so a failing call reads as no kerning.
    FT_Vector kerning{};
    FT_Get_Kerning(face, GLYPH_OF_A, GLYPH_OF_A, FT_KERNING_UNSCALED, &kerning);
    return kerning.x;
}

long long asCount(std::size_t n) { return static_cast<long long>(n); }

// FontCounts of the character map: the last segment's character goes to the 'A', and every
// character is met.
FontCounts cmapFontCounts(platform::FontFace& face, std::size_t n) {
    return {FT_Get_Char_Index(face.handle(), cmapSegmentCharacter(n - 1)),
            charactersMapped(face.handle())};
}
// The n added characters and the 'A' itself.
FontCounts cmapExpected(std::size_t n) { return {GLYPH_OF_A, asCount(n) + 1}; }

}  // namespace

const std::vector<HostileFontShape>& hostileFontShapes() {
    static const std::vector<HostileFontShape> shapes = {
        {"many glyphs", sfntOfManyGlyphs, MAX_EXTRA_GLYPHS,
         [](platform::FontFace& face, std::size_t) {
             return FontCounts{face.handle()->num_glyphs};
         },
         [](std::size_t n) { return FontCounts{asCount(n) + 2}; }},
        {"many tables", sfntOfManyTables, MAX_EXTRA_TABLES,
         [](platform::FontFace& face, std::size_t n) {
             return FontCounts{tableCount(face.handle()),
                               bigEndianNumber(tableBytes(face.handle(), extraTableTag(n - 1)))};
         },
         [](std::size_t n) {
             // The font's own tables plus n extras; the last extra's body holds its index, n - 1.
             return FontCounts{asCount(n + FONT_TABLES), asCount(n) - 1};
         }},
        {"many name records", sfntOfManyNameRecords, MAX_NAME_RECORDS,
         [](platform::FontFace& face, std::size_t) {
             return FontCounts{FT_Get_Sfnt_Name_Count(face.handle())};
         },
         [](std::size_t n) { return FontCounts{asCount(n) + 2}; }},
        {"many cmap segments", sfntOfManyCmapSegments, MAX_CMAP_SEGMENTS, cmapFontCounts,
         cmapExpected},
        {"many cmap groups", sfntOfManyCmapGroups, MAX_CMAP_GROUPS, cmapFontCounts, cmapExpected},
        {"one glyph of many points", sfntOfOneGlyphOfManyPoints, MAX_GLYPH_POINTS,
         [](platform::FontFace& face, std::size_t) { return FontCounts{pointsOfA(face.handle())}; },
         // The letter has 11 points of its own.
         [](std::size_t n) { return FontCounts{std::max<long long>(asCount(n), 11)}; }},
        {"WOFF of many packed tables", woffOfManyTables, MAX_WOFF_TABLES,
         [](platform::FontFace& face, std::size_t n) {
             const std::vector<std::uint8_t> last = tableBytes(face.handle(), extraTableTag(n - 1));
             // Bodies are reused every 256 tables, each filled with its index's low byte: for n =
             // 300 the last table, index 299, is filled with 43.
             const auto filled = std::count(last.begin(), last.end(), (n - 1) % 256);
             return FontCounts{tableCount(face.handle()), static_cast<long long>(filled)};
         },
         [](std::size_t n) {
             // Every byte of the unpacked table must match.
             return FontCounts{asCount(n + FONT_TABLES), asCount(WOFF_TABLE_BYTES)};
         }},
        {"collection of many fonts", collectionOfManyFonts, std::numeric_limits<std::size_t>::max(),
         [](platform::FontFace& face, std::size_t) { return FontCounts{face.handle()->num_faces}; },
         [](std::size_t n) { return FontCounts{asCount(n)}; }},
        {"many kerning pairs", sfntOfManyKerningPairs, MAX_KERNING_PAIRS,
         [](platform::FontFace& face, std::size_t) {
             return FontCounts{unscaledKerningOfAA(face.handle()),
                               face.cache(20, false, false).kerning(U'A', U'A')};
         },
         // -250 of 1000 units to the em at 20 px is 5 px, which FreeType lessens below 25 px by
         // the size over 25.
         [](std::size_t) {
             return FontCounts{KERNING_OF_A_A, -4};
         }},
    };
    return shapes;
}

}  // namespace growthinput
