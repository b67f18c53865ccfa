#include "HostileFonts.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "support/SfntBuilder.h"

namespace growthinput {

namespace {

using testsupport::appendBig;
using testsupport::FontBytes;
using testsupport::SfntTables;

constexpr std::uint32_t UNITS_PER_EM = 1000;
constexpr int ASCENDER = 800, DESCENDER = -200;
constexpr int ADVANCE_OF_NOTDEF = 500, SIDE_BEARING_RIGHT = 50;
constexpr std::uint32_t PLATFORM_WINDOWS = 3, ENCODING_BMP = 1, ENCODING_FULL_UNICODE = 10;
constexpr std::uint32_t LANGUAGE_ENGLISH = 0x409, NAME_OF_FAMILY = 1, NAME_OF_STYLE = 2;

// Every point of an outline here is on the curve: its edges are straight.
struct OutlinePoint {
    int x;
    int y;
};
using Contour = std::vector<OutlinePoint>;

struct GlyphBounds {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// Characters first to last map to consecutive glyphs from `glyph` on.
struct CharacterRange {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t glyph;
};

struct NameRecord {
    std::uint32_t platform, encoding, language, nameId;
    std::string text;
};

void requireAtMost(std::size_t count, std::size_t most, const char* what) {
    if (count > most)
        throw std::length_error(std::to_string(count) + " " + what +
                                " are more than the font holds (" + std::to_string(most) + ")");
}

std::string bytesAsString(const FontBytes& bytes) { return {bytes.begin(), bytes.end()}; }

void appendSigned16(FontBytes& out, int value) {
    appendBig(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
}

// The letter: its outer edge clockwise, its counter the other way round, as TrueType fills them.
std::vector<Contour> letterA() {
    return {{{0, 0}, {250, 700}, {350, 700}, {600, 0}, {470, 0}, {410, 180}, {190, 180}, {130, 0}},
            {{225, 280}, {375, 280}, {300, 520}}};
}

std::size_t pointsIn(const std::vector<Contour>& contours) {
    std::size_t points = 0;
    for (const Contour& contour : contours) points += contour.size();
    return points;
}

GlyphBounds boundsOf(const std::vector<Contour>& contours) {
    GlyphBounds b{contours[0][0].x, contours[0][0].y, contours[0][0].x, contours[0][0].y};
    for (const Contour& contour : contours) {
        for (const OutlinePoint& p : contour) {
            b = {std::min(b.xMin, p.x), std::min(b.yMin, p.y), std::max(b.xMax, p.x),
                 std::max(b.yMax, p.y)};
        }
    }
    return b;
}

// A simple glyph: its contours' last points, no instructions, a flag a point (1: on the curve,
// its x and y each a 16-bit step from the point before), then every x, then every y.
FontBytes simpleGlyph(const std::vector<Contour>& contours) {
    FontBytes glyph;
    appendBig(glyph, static_cast<std::uint32_t>(contours.size()), 2);
    const GlyphBounds b = boundsOf(contours);
    for (int edge : {b.xMin, b.yMin, b.xMax, b.yMax}) appendSigned16(glyph, edge);
    std::uint32_t points = 0;
    for (const Contour& contour : contours) {
        points += static_cast<std::uint32_t>(contour.size());
        appendBig(glyph, points - 1, 2);
    }
    appendBig(glyph, 0, 2);
    glyph.insert(glyph.end(), points, 1);
    for (int OutlinePoint::*axis : {&OutlinePoint::x, &OutlinePoint::y}) {
        int previous = 0;
        for (const Contour& contour : contours) {
            for (const OutlinePoint& p : contour) {
                appendSigned16(glyph, p.*axis - previous);
                previous = p.*axis;
            }
        }
    }
    glyph.resize((glyph.size() + 3) / 4 * 4, 0);
    return glyph;
}

// Version 1.0, 1.0; checksum adjustment, magic; baseline and left bearing at 0; the em; no dates;
// the bounds; no style, 8 px the smallest readable, mixed directions; long glyph offsets.
FontBytes headTable(const GlyphBounds& b) {
    FontBytes head;
    for (std::uint32_t word : {0x00010000u, 0x00010000u, 0u, 0x5F0F3CF5u}) appendBig(head, word, 4);
    appendBig(head, 3, 2);
    appendBig(head, UNITS_PER_EM, 2);
    head.resize(head.size() + 16, 0);
    for (int edge : {b.xMin, b.yMin, b.xMax, b.yMax}) appendSigned16(head, edge);
    for (std::uint32_t half : {0u, 8u, 2u, 1u, 0u}) appendBig(head, half, 2);
    return head;
}

// Version 1.0; ascender, descender, no gap; the widest advance, the least bearings, the widest
// extent; an upright caret; an advance a glyph in the metrics table.
FontBytes hheaTable(std::uint32_t glyphs, const GlyphBounds& b) {
    FontBytes hhea;
    appendBig(hhea, 0x00010000, 4);
    for (int half : {ASCENDER, DESCENDER, 0, b.xMax + SIDE_BEARING_RIGHT, 0, 0, b.xMax, 1, 0, 0, 0,
                     0, 0, 0, 0})
        appendSigned16(hhea, half);
    appendBig(hhea, glyphs, 2);
    return hhea;
}

// An advance and left bearing a glyph: the 'A' its own, the others the .notdef's.
FontBytes hmtxTable(std::uint32_t glyphs, const GlyphBounds& a) {
    FontBytes hmtx;
    for (std::uint32_t glyph = 0; glyph < glyphs; ++glyph) {
        const bool isA = glyph == GLYPH_OF_A;
        appendSigned16(hmtx, isA ? a.xMax + SIDE_BEARING_RIGHT : ADVANCE_OF_NOTDEF);
        appendSigned16(hmtx, isA ? a.xMin : 0);
    }
    return hmtx;
}

// Version 1.0 (TrueType outlines): the glyph count, the largest glyph's points and contours, no
// composites, two zones, and no instructions of any kind.
FontBytes maxpTable(std::uint32_t glyphs, const std::vector<Contour>& outlineOfA) {
    FontBytes maxp;
    appendBig(maxp, 0x00010000, 4);
    for (std::uint32_t half : {glyphs, static_cast<std::uint32_t>(pointsIn(outlineOfA)),
                               static_cast<std::uint32_t>(outlineOfA.size()), 0u, 0u, 2u})
        appendBig(maxp, half, 2);
    maxp.resize(32, 0);
    return maxp;
}

// The glyphs' outlines (only the 'A' has one) and where each starts, one past the last too.
void addGlyphs(SfntTables& tables, std::uint32_t glyphs, const std::vector<Contour>& outlineOfA) {
    const FontBytes a = simpleGlyph(outlineOfA);
    FontBytes loca;
    for (std::uint32_t glyph = 0; glyph <= glyphs; ++glyph)
        appendBig(loca, glyph > GLYPH_OF_A ? static_cast<std::uint32_t>(a.size()) : 0, 4);
    tables["glyf"] = a;
    tables["loca"] = std::move(loca);
}

// Version 0, one subtable: the platform's and encoding's, 12 bytes on.
FontBytes cmapTable(std::uint32_t platform, std::uint32_t encoding, const FontBytes& subtable) {
    FontBytes cmap;
    for (std::uint32_t half : {0u, 1u, platform, encoding}) appendBig(cmap, half, 2);
    appendBig(cmap, 12, 4);
    cmap.insert(cmap.end(), subtable.begin(), subtable.end());
    return cmap;
}

// Format 4: the segments' ends, starts, steps to their glyphs and no offsets into a glyph array,
// after the search hints; the segment of U+FFFF (to .notdef) ends every map.
FontBytes format4Subtable(std::vector<CharacterRange> ranges) {
    ranges.push_back({0xFFFF, 0xFFFF, 0});
    const auto segments = static_cast<std::uint32_t>(ranges.size());
    const std::uint32_t searched = std::bit_floor(segments);
    FontBytes subtable;
    for (std::uint32_t half :
         {4u, 16 + 8 * segments, 0u, 2 * segments, 2 * searched,
          static_cast<std::uint32_t>(std::countr_zero(searched)), 2 * (segments - searched)})
        appendBig(subtable, half, 2);
    for (const CharacterRange& range : ranges) appendBig(subtable, range.last, 2);
    appendBig(subtable, 0, 2);
    for (const CharacterRange& range : ranges) appendBig(subtable, range.first, 2);
    for (const CharacterRange& range : ranges) appendBig(subtable, range.glyph - range.first, 2);
    for (std::size_t i = 0; i < ranges.size(); ++i) appendBig(subtable, 0, 2);
    return subtable;
}

// Format 12: groups of characters mapped to consecutive glyphs, 12 bytes a group.
FontBytes format12Subtable(const std::vector<CharacterRange>& ranges) {
    const auto groups = static_cast<std::uint32_t>(ranges.size());
    FontBytes subtable;
    appendBig(subtable, 12, 2);
    appendBig(subtable, 0, 2);
    for (std::uint32_t word : {16 + 12 * groups, 0u, groups}) appendBig(subtable, word, 4);
    for (const CharacterRange& range : ranges)
        for (std::uint32_t word : {range.first, range.last, range.glyph})
            appendBig(subtable, word, 4);
    return subtable;
}

// 'A', then each character cmapSegmentCharacter(i) alone, all to the 'A' glyph.
std::vector<CharacterRange> rangesToA(std::size_t more) {
    std::vector<CharacterRange> ranges = {{U'A', U'A', GLYPH_OF_A}};
    for (std::size_t i = 0; i < more; ++i) {
        const auto c = static_cast<std::uint32_t>(cmapSegmentCharacter(i));
        ranges.push_back({c, c, GLYPH_OF_A});
    }
    return ranges;
}

// Format 0: the records in order of platform, encoding, language and name, each text (UTF-16,
// most significant byte first) stored once after them.
FontBytes nameTable(std::vector<NameRecord> records) {
    auto key = [](const NameRecord& r) {
        return std::tie(r.platform, r.encoding, r.language, r.nameId);
    };
    std::sort(records.begin(), records.end(),
              [&](const NameRecord& a, const NameRecord& b) { return key(a) < key(b); });
    FontBytes name, storage;
    std::vector<std::pair<std::string, std::uint32_t>> stored;
    appendBig(name, 0, 2);
    appendBig(name, static_cast<std::uint32_t>(records.size()), 2);
    appendBig(name, 6 + 12 * static_cast<std::uint32_t>(records.size()), 2);
    for (const NameRecord& r : records) {
        auto found = std::find_if(stored.begin(), stored.end(),
                                  [&](const auto& text) { return text.first == r.text; });
        if (found == stored.end()) {
            found =
                stored.emplace(stored.end(), r.text, static_cast<std::uint32_t>(storage.size()));
            for (char c : r.text) appendBig(storage, static_cast<std::uint8_t>(c), 2);
        }
        for (std::uint32_t half : {r.platform, r.encoding, r.language, r.nameId,
                                   2 * static_cast<std::uint32_t>(r.text.size()), found->second})
            appendBig(name, half, 2);
    }
    name.insert(name.end(), storage.begin(), storage.end());
    return name;
}

std::vector<NameRecord> englishNames() {
    return {{PLATFORM_WINDOWS, ENCODING_BMP, LANGUAGE_ENGLISH, NAME_OF_FAMILY, HOSTILE_FONT_FAMILY},
            {PLATFORM_WINDOWS, ENCODING_BMP, LANGUAGE_ENGLISH, NAME_OF_STYLE, "Regular"}};
}

// Version 3.0 (no glyph names): upright, the underline's place and thickness, proportional.
FontBytes postTable() {
    FontBytes post;
    appendBig(post, 0x00030000, 4);
    appendBig(post, 0, 4);
    appendSigned16(post, -100);
    appendSigned16(post, 50);
    post.resize(32, 0);
    return post;
}

// The whole font: .notdef, the 'A' of that outline, then `emptyGlyphs` empty glyphs.
SfntTables fontTables(const std::vector<Contour>& outlineOfA = letterA(),
                      std::size_t emptyGlyphs = 0) {
    const auto glyphs = static_cast<std::uint32_t>(GLYPH_OF_A + 1 + emptyGlyphs);
    const GlyphBounds a = boundsOf(outlineOfA);
    SfntTables tables = {
        {"cmap", cmapTable(PLATFORM_WINDOWS, ENCODING_BMP, format4Subtable(rangesToA(0)))},
        {"head", headTable(a)},
        {"hhea", hheaTable(glyphs, a)},
        {"hmtx", hmtxTable(glyphs, a)},
        {"maxp", maxpTable(glyphs, outlineOfA)},
        {"name", nameTable(englishNames())},
        {"post", postTable()}};
    addGlyphs(tables, glyphs, outlineOfA);
    return tables;
}

// Teeth 30 units wide and 40 high, 30 apart, on a bar 20 high; rows 80 apart from 800 up.
constexpr int TOOTH_WIDTH = 30, TOOTH_PERIOD = 60, TOOTH_HEIGHT = 40, BAR_HEIGHT = 20;
constexpr int FIRST_ROW_FOOT = 800, ROW_PITCH = 80;
constexpr std::size_t TEETH_A_ROW = 100;
constexpr std::size_t pointsOfRow(std::size_t teeth) { return 4 * teeth + 2; }

// A row of square teeth on a bar whose foot is at `foot`: up the left end, over the teeth to the
// right, down the right end (clockwise, so that it is filled) and back along the foot.
Contour rowOfTeeth(int foot, std::size_t teeth) {
    const int barTop = foot + BAR_HEIGHT, toothTop = barTop + TOOTH_HEIGHT;
    Contour row = {{0, foot}};
    for (std::size_t tooth = 0; tooth < teeth; ++tooth) {
        const int left = static_cast<int>(tooth) * TOOTH_PERIOD;
        row.insert(row.end(), {{left, toothTop},
                               {left + TOOTH_WIDTH, toothTop},
                               {left + TOOTH_WIDTH, barTop},
                               {left + TOOTH_PERIOD, barTop}});
    }
    row.push_back({static_cast<int>(teeth) * TOOTH_PERIOD, foot});
    return row;
}

// The letter, rows of teeth above it, and what is left over as points on the letter's base line
// (between its legs' outer feet, 10 units apart).
std::vector<Contour> letterAOfPoints(std::size_t points) {
    std::vector<Contour> outline = letterA();
    std::size_t left = points - std::min(points, pointsIn(outline));
    for (int foot = FIRST_ROW_FOOT; left >= pointsOfRow(1); foot += ROW_PITCH) {
        outline.push_back(rowOfTeeth(foot, std::min(TEETH_A_ROW, (left - 2) / 4)));
        left -= outline.back().size();
    }
    Contour& outer = outline.front();
    for (int x = outer.back().x - 10; left > 0; --left, x -= 10) outer.push_back({x, 0});
    return outline;
}

}  // namespace

std::string extraTableTag(std::size_t index) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string tag = "q000";
    for (int place = 3; place > 0; --place, index /= 62) tag[place] = digits[index % 62];
    return tag;
}

char32_t cmapSegmentCharacter(std::size_t index) {
    return static_cast<char32_t>(0x100 + 2 * index);
}

std::string sfntOfManyGlyphs(std::size_t glyphs) {
    requireAtMost(glyphs, MAX_EXTRA_GLYPHS, "glyphs");
    return bytesAsString(testsupport::sfntOf(fontTables(letterA(), glyphs)));
}

std::string sfntOfManyTables(std::size_t tables) {
    requireAtMost(tables, MAX_EXTRA_TABLES, "tables");
    SfntTables font = fontTables();
    // Their tags follow the font's own, in order: each goes at the end.
    for (std::size_t i = 0; i < tables; ++i) {
        FontBytes body;
        appendBig(body, static_cast<std::uint32_t>(i), 4);
        font.emplace_hint(font.end(), extraTableTag(i), std::move(body));
    }
    return bytesAsString(testsupport::sfntOf(font));
}

std::string sfntOfManyNameRecords(std::size_t records) {
    requireAtMost(records, MAX_NAME_RECORDS, "name records");
    std::vector<NameRecord> names = englishNames();
    // English is every language whose low ten bits are 9; FreeType picks it over the others.
    for (std::uint32_t language = 1; names.size() < records + 2; ++language) {
        if ((language & 0x3FF) != (LANGUAGE_ENGLISH & 0x3FF))
            names.push_back({PLATFORM_WINDOWS, ENCODING_BMP, language, NAME_OF_FAMILY, "Other"});
    }
    SfntTables font = fontTables();
    font["name"] = nameTable(std::move(names));
    return bytesAsString(testsupport::sfntOf(font));
}

std::string sfntOfManyCmapSegments(std::size_t segments) {
    requireAtMost(segments, MAX_CMAP_SEGMENTS, "character map segments");
    SfntTables font = fontTables();
    font["cmap"] = cmapTable(PLATFORM_WINDOWS, ENCODING_BMP, format4Subtable(rangesToA(segments)));
    return bytesAsString(testsupport::sfntOf(font));
}

std::string sfntOfManyCmapGroups(std::size_t groups) {
    requireAtMost(groups, MAX_CMAP_GROUPS, "character map groups");
    SfntTables font = fontTables();
    font["cmap"] =
        cmapTable(PLATFORM_WINDOWS, ENCODING_FULL_UNICODE, format12Subtable(rangesToA(groups)));
    return bytesAsString(testsupport::sfntOf(font));
}

std::string sfntOfOneGlyphOfManyPoints(std::size_t points) {
    requireAtMost(points, MAX_GLYPH_POINTS, "points");
    return bytesAsString(testsupport::sfntOf(fontTables(letterAOfPoints(points))));
}

std::string woffOfManyTables(std::size_t tables) {
    requireAtMost(tables, MAX_WOFF_TABLES, "tables");
    std::vector<testsupport::WoffTable> woff =
        testsupport::packedTables(testsupport::sfntOf(fontTables()));
    // A table of each byte is packed once; their tags follow the font's own, in order.
    std::vector<FontBytes> packedOfByte;
    for (std::size_t i = 0; i < tables; ++i) {
        if (i < 256) {
            const FontBytes plain(WOFF_TABLE_BYTES, static_cast<std::uint8_t>(i));
            packedOfByte.push_back(testsupport::zlibPacked(plain.data(), plain.size()));
        }
        woff.push_back({extraTableTag(i), packedOfByte[i % 256],
                        static_cast<std::uint32_t>(WOFF_TABLE_BYTES)});
    }
    return bytesAsString(testsupport::woffOf(woff));
}

std::string collectionOfManyFonts(std::size_t fonts) {
    return bytesAsString(testsupport::collectionOf(
        std::vector<FontBytes>(fonts, testsupport::sfntOf(fontTables()))));
}

// Version 0, one subtable: version 0, its length, horizontal kerning in format 0; the pairs'
// count and search hints (six bytes a pair), then the pairs in order of their glyphs.
std::string sfntOfManyKerningPairs(std::size_t pairs) {
    requireAtMost(pairs, MAX_KERNING_PAIRS, "kerning pairs");
    const auto count = static_cast<std::uint32_t>(pairs);
    const std::uint32_t searched = count ? std::bit_floor(count) : 0;
    FontBytes kern;
    for (std::uint32_t half :
         {0u, 1u, 0u, 14 + 6 * count, 1u, count, 6 * searched,
          searched ? static_cast<std::uint32_t>(std::countr_zero(searched)) : 0u,
          6 * (count - searched)})
        appendBig(kern, half, 2);
    for (std::uint32_t right = 0; right + 1 < count; ++right) {
        appendBig(kern, 0, 2);
        appendBig(kern, right, 2);
        appendSigned16(kern, KERNING_OF_NOTDEF);
    }
    if (count) {
        for (std::uint32_t glyph : {GLYPH_OF_A, GLYPH_OF_A}) appendBig(kern, glyph, 2);
        appendSigned16(kern, KERNING_OF_A_A);
    }
    SfntTables font = fontTables();
    font["kern"] = std::move(kern);
    return bytesAsString(testsupport::sfntOf(font));
}

}  // namespace growthinput
