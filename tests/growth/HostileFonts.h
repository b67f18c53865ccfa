#pragma once

#include <cstddef>
#include <string>

#include "platform/display/text/FontTableDirectory.h"

// Font files built to find costs that grow faster than their size: a font of many glyphs, many
// tables, many names, many character ranges, one glyph of many points, many packed tables, many
// fonts in one collection, many kerning pairs. Each is a whole TrueType font the font loader
// accepts and draws: glyph 0 is an empty .notdef and glyph 1 an 'A' with an outline (its outer
// edge and its counter) that the character 'A' maps to, 1000 units to the em, its family
// "Growth". Each takes the count that scales it, throws std::length_error for a count beyond
// what its format holds, and holds its bytes in a std::string.
//
// Under each, what a reader of the font can count to show it read the whole of it; `face` is the
// loaded face's FT_Face (FontFace::handle()).
namespace growthinput {

inline constexpr const char* HOSTILE_FONT_FAMILY = "Growth";
inline constexpr unsigned GLYPH_OF_A = 1;

// `glyphs` empty glyphs after the two, each with its metrics and location; maxp counts them all
// (in 16 bits).
// Counts: face->num_glyphs == glyphs + 2.
inline constexpr std::size_t MAX_EXTRA_GLYPHS = 65000;
std::string sfntOfManyGlyphs(std::size_t glyphs);

// `tables` tables more in the directory, of tags the font's own do not use ("q" and three
// letters or digits), each four bytes long: its index.
// Counts: FT_Sfnt_Table_Info(face, 0, nullptr, &count) gives count == tables + FONT_TABLES; the
// last of them, extraTableTag(tables - 1), loads (FT_Load_Sfnt_Table) as the bytes of
// tables - 1.
inline constexpr std::size_t FONT_TABLES = 9;  // cmap glyf head hhea hmtx loca maxp name post
// As many as the loader reads (FontTableDirectory::MAX_TABLES).
inline constexpr std::size_t MAX_EXTRA_TABLES =
    platform::FontTableDirectory::MAX_TABLES - FONT_TABLES;
std::string sfntOfManyTables(std::size_t tables);
// The tag of the extra table of that index.
std::string extraTableTag(std::size_t index);

// A name table of `records` records of the family name in as many languages other than English
// ("Other"), and the English family and style among them, in order of their languages. The
// names are stored after the records, at an offset of 16 bits: 12 bytes a record, after 6.
// Counts: FT_Get_Sfnt_Name_Count(face) == records + 2, and the family the font is loaded as is
// still HOSTILE_FONT_FAMILY, the English one, wherever it lies.
inline constexpr std::size_t MAX_NAME_RECORDS = (0xFFFF - 6) / 12 - 2;
std::string sfntOfManyNameRecords(std::size_t records);

// A format 4 character map (Windows, Unicode BMP) of `segments` segments more than the one of 'A'
// and the one that ends the table, segment i mapping the character cmapSegmentCharacter(i) alone
// to the 'A' glyph (the subtable's length is 16 bits).
// Counts: FT_Get_Char_Index(face, cmapSegmentCharacter(segments - 1)) == GLYPH_OF_A; walking the
// map (FT_Get_First_Char, FT_Get_Next_Char) meets segments + 1 characters.
inline constexpr std::size_t MAX_CMAP_SEGMENTS = 8000;
std::string sfntOfManyCmapSegments(std::size_t segments);
// The same map as a format 12 subtable (Windows, full Unicode) of `groups` groups more than the
// one of 'A', which FreeType prefers to any other, and counts the same way.
inline constexpr std::size_t MAX_CMAP_GROUPS = 500000;
std::string sfntOfManyCmapGroups(std::size_t groups);
// U+0100, U+0102, U+0104, ...
char32_t cmapSegmentCharacter(std::size_t index);

// The 'A' glyph of `points` points (at least its own 11): the letter, then rows of square teeth
// above it, a contour of up to 402 points a row (teeth 30 units wide and 40 high: many short
// edges across and up, which a hinter pairs into stems), and the few points left over on the
// letter's base line. The glyph stays within 7.2 ems of its origin, well within the 8 times its
// size that a glyph may reach. FreeType's outlines count their points in 16 bits, signed, four of
// them its own.
// Counts: loaded unscaled (FT_LOAD_NO_SCALE), the glyph's outline has n_points == points, and
// drawn it has width > 0.
inline constexpr std::size_t MAX_GLYPH_POINTS = 32000;
std::string sfntOfOneGlyphOfManyPoints(std::size_t points);

// A WOFF file of the font's tables and `tables` tables more, each of WOFF_TABLE_BYTES of one
// byte packed by zlib to a few dozen: the file unpacks to about 25 times its size. (The loader
// refuses a WOFF file that unpacks to more than 32 MiB or holds more tables than
// FontTableDirectory::MAX_TABLES.) Counts: as sfntOfManyTables: the table count, and the last
// extra table loads as WOFF_TABLE_BYTES bytes of (tables - 1) % 256.
inline constexpr std::size_t WOFF_TABLE_BYTES = 1024;
inline constexpr std::size_t MAX_WOFF_TABLES = MAX_EXTRA_TABLES;
std::string woffOfManyTables(std::size_t tables);

// A TrueType collection of `fonts` copies of the font (the loader loads the first).
// Counts: face->num_faces == fonts.
std::string collectionOfManyFonts(std::size_t fonts);

// A kern table of `pairs` pairs (format 0, in one subtable whose length is 16 bits): .notdef
// against glyphs 0 to pairs - 2 (most of them not in the font, kerned by KERNING_OF_NOTDEF) and
// last, 'A' against 'A', by KERNING_OF_A_A.
// Counts: FT_Get_Kerning(face, GLYPH_OF_A, GLYPH_OF_A, FT_KERNING_UNSCALED) gives
// KERNING_OF_A_A; at 20 px, GlyphCache::kerning(U'A', U'A') == -4 (5 px, which FreeType lessens
// below 25 px by the size over 25).
inline constexpr int KERNING_OF_A_A = -250;
inline constexpr int KERNING_OF_NOTDEF = -10;
inline constexpr std::size_t MAX_KERNING_PAIRS = 10000;
std::string sfntOfManyKerningPairs(std::size_t pairs);

}  // namespace growthinput
