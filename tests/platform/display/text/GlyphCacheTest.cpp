#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "TextTestFonts.h"
#include "platform/display/text/Font.h"
#include "platform/display/text/FontFace.h"
#include "platform/display/text/GlyphCache.h"
#include "support/SfntBuilder.h"
#include "support/TemporaryFolder.h"

namespace {

std::uint32_t readBig(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes.at(at + i);
    return value;
}

// Where a TrueType table starts, from the file's table directory.
std::size_t tableOffset(const std::vector<std::uint8_t>& font, const char* tag) {
    const std::uint32_t tables = readBig(font, 4, 2);
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::size_t entry = 12 + 16 * i;
        if (std::memcmp(&font.at(entry), tag, 4) == 0) return readBig(font, entry + 8, 4);
    }
    ADD_FAILURE() << "no " << tag << " table";
    return 0;
}

// A copy of the font in which every glyph with room for it is one point at (0, 500) with no
// side bearing: it renders on a pixel column's edge, one row high and no pixel wide, where
// FreeType leaves the bitmap without a buffer.
std::vector<std::uint8_t> withSinglePointGlyphs(std::vector<std::uint8_t> font) {
    const std::uint8_t point[] = {
        0,    1,            // one contour
        0,    0,   1, 244,  // xMin, yMin (500)
        0,    0,   1, 244,  // xMax, yMax
        0,    0,            // the contour ends at point 0
        0,    0,            // no instructions
        0x11,               // on the curve, x 0
        1,    244,          // y 500
    };
    const std::size_t head = tableOffset(font, "head"), loca = tableOffset(font, "loca"),
                      glyf = tableOffset(font, "glyf"), maxp = tableOffset(font, "maxp"),
                      hhea = tableOffset(font, "hhea"), hmtx = tableOffset(font, "hmtx");
    const bool longOffsets = readBig(font, head + 50, 2) != 0;
    const std::uint32_t glyphs = readBig(font, maxp + 4, 2);
    auto glyphStart = [&](std::uint32_t i) -> std::size_t {
        return longOffsets ? readBig(font, loca + 4 * i, 4) : 2 * readBig(font, loca + 2 * i, 2);
    };
    for (std::uint32_t i = 0; i < glyphs; ++i) {
        const std::size_t start = glyphStart(i), end = glyphStart(i + 1);
        if (end - start >= sizeof point) std::memcpy(&font.at(glyf + start), point, sizeof point);
    }
    // The side bearings: one after each advance, then one for each glyph left.
    const std::uint32_t advances = readBig(font, hhea + 34, 2);
    for (std::uint32_t i = 0; i < glyphs; ++i) {
        const std::size_t at =
            i < advances ? hmtx + 4 * i + 2 : hmtx + 4 * advances + 2 * (i - advances);
        font.at(at) = font.at(at + 1) = 0;
    }
    return font;
}

using Bytes = testsupport::FontBytes;
using testsupport::appendBig;

// A bitmap font without outlines: one strike of embedded bitmaps (EBLC, EBDT) at 8 px whose one
// glyph, 'A' (glyph 1), is four pixels by two, stored with the given bits a pixel; `rows` are its
// bytes as the file holds them, each row starting on a byte.
Bytes bitmapFont(int bitsPerPixel, const Bytes& rows) {
    // The glyph (image format 1): height, width, bearings (x 0, y 2) and advance, then its rows.
    Bytes ebdt;
    appendBig(ebdt, 0x00020000, 4);
    ebdt.insert(ebdt.end(), {2, 4, 0, 2, 4});
    ebdt.insert(ebdt.end(), rows.begin(), rows.end());
    // The strike's record: where its index lies (56), how long it is (one range of 8 bytes and
    // its subtable of 16), one range, no colour; the line metrics across and down (ascender 2,
    // descender 0, widest 4, an upright caret, the tallest 2 above the baseline); glyphs 1 to 1,
    // 8 by 8 px, the depth, horizontal. Then the range of glyphs 1 to 1, its subtable 8 bytes
    // on: index format 1 (an offset a glyph and one past the last), image format 1, the images
    // from EBDT's byte 4.
    Bytes eblc;
    for (std::uint32_t word : {0x00020000u, 1u, 56u, 24u, 1u, 0u}) appendBig(eblc, word, 4);
    const Bytes lineMetrics = {2, 0, 4, 1, 0, 0, 0, 0, 2, 0, 0, 0};
    for (int direction = 0; direction < 2; ++direction)
        eblc.insert(eblc.end(), lineMetrics.begin(), lineMetrics.end());
    eblc.insert(eblc.end(), {0, 1, 0, 1, 8, 8, static_cast<std::uint8_t>(bitsPerPixel), 1});
    for (std::uint32_t half : {1u, 1u, 0u, 8u, 1u, 1u, 0u, 4u}) appendBig(eblc, half, 2);
    appendBig(eblc, 0, 4);
    appendBig(eblc, 5 + static_cast<std::uint32_t>(rows.size()), 4);
    // Unicode (Windows, BMP) by a trimmed table: 'A' is glyph 1.
    Bytes cmap;
    for (std::uint32_t half : {0u, 1u, 3u, 1u, 0u, 12u, 6u, 12u, 0u, 65u, 1u, 1u})
        appendBig(cmap, half, 2);
    // Version, revision, checksum adjustment, magic; no flags, 1024 units to the em, no dates;
    // the bounds; no style, 8 px the smallest readable, mixed directions, short offsets.
    Bytes head;
    for (std::uint32_t word : {0x00010000u, 0x00010000u, 0u, 0x5F0F3CF5u}) appendBig(head, word, 4);
    appendBig(head, 0, 2);
    appendBig(head, 1024, 2);
    head.resize(head.size() + 16, 0);
    for (std::uint32_t half : {0u, 0u, 4u, 2u, 0u, 8u, 2u, 0u, 0u}) appendBig(head, half, 2);
    // Version; ascender 2, no descender or gap, widest 4, bearings and extent; an upright caret;
    // two advances in the metrics table.
    Bytes hhea;
    appendBig(hhea, 0x00010000, 4);
    for (std::uint32_t half : {2u, 0u, 0u, 4u, 0u, 0u, 4u, 1u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 2u})
        appendBig(hhea, half, 2);
    Bytes hmtx;
    for (std::uint32_t half : {4u, 0u, 4u, 0u}) appendBig(hmtx, half, 2);
    Bytes maxp;
    appendBig(maxp, 0x00005000, 4);  // version 0.5: the glyph count alone
    appendBig(maxp, 2, 2);
    return testsupport::sfntOf({{"EBDT", ebdt},
                                {"EBLC", eblc},
                                {"cmap", cmap},
                                {"head", head},
                                {"hhea", hhea},
                                {"hmtx", hmtx},
                                {"maxp", maxp}});
}

struct BitmapGlyphCase {
    int bitsPerPixel;
    Bytes rows;
    std::vector<std::uint8_t> coverage;
};

// Every depth a bitmap font stores comes out as 0 to 255 a pixel, and a row narrower in bytes
// than the glyph is in pixels is never read past its end.
TEST(GlyphCacheTest, BitmapFontGlyphsOfEveryDepthSpreadToAByteAPixel) {
    const BitmapGlyphCase cases[] = {
        {1, {0xA0, 0x50}, {255, 0, 255, 0, 0, 255, 0, 255}},
        {2, {0xC9, 0x1B}, {255, 0, 170, 85, 0, 85, 170, 255}},  // 3 0 2 1, 0 1 2 3
        {4, {0xF0, 0xA5, 0x05, 0xAF}, {255, 0, 170, 85, 0, 85, 170, 255}},
        {8, {0xFF, 0x00, 0xAA, 0x55, 0x00, 0x55, 0xAA, 0xFF}, {255, 0, 170, 85, 0, 85, 170, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bitsPerPixel);
        auto font = platform::Font::fromBytes(bitmapFont(c.bitsPerPixel, c.rows), "Bits");
        ASSERT_TRUE(font);
        EXPECT_FALSE(font->face()->isScalable());
        const auto& glyph = font->face()->cache(8, false, false).glyph(U'A');
        EXPECT_EQ(glyph.width, 4);
        EXPECT_EQ(glyph.height, 2);
        EXPECT_EQ(glyph.coverage, c.coverage);
    }
}

TEST(GlyphCacheTest, GlyphWithRowsButNoWidthHasNoPixels) {
    if (!text_test::exists(text_test::SANS)) GTEST_SKIP() << "test fonts not installed";
    std::ifstream in(text_test::SANS, std::ios::binary);
    auto font = platform::Font::fromBytes(
        withSinglePointGlyphs({std::istreambuf_iterator<char>(in), {}}), "Single Points");
    ASSERT_TRUE(font);
    auto& cache = font->face()->cache(20, false, false);
    const auto& point = cache.glyph(U'l');
    EXPECT_EQ(point.width, 0);
    EXPECT_EQ(point.height, 0);
    EXPECT_TRUE(point.coverage.empty());
    EXPECT_GT(point.advance, 0);  // it still moves the pen
}

std::vector<std::uint8_t> sansBytes() {
    std::ifstream in(text_test::SANS, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A copy of the font with another count of units to the em: its outlines, and its advances,
// grow by as much as the count shrinks.
std::vector<std::uint8_t> withUnitsPerEm(std::vector<std::uint8_t> font, int units) {
    const std::size_t head = tableOffset(font, "head");
    font.at(head + 18) = static_cast<std::uint8_t>(units >> 8);
    font.at(head + 19) = static_cast<std::uint8_t>(units);
    return font;
}

// A font whose outlines reach thousands of pixels at 12 px made FreeType build and fill a bitmap
// of all of it for each glyph (seconds and hundreds of MB a glyph) and drew nothing above 23 px,
// without a word. Such a glyph is drawn empty, keeping its advance, and the font is named once.
TEST(GlyphCacheTest, AGlyphReachingFarBeyondItsSizeIsDrawnEmptyAndTheFontNamedOnce) {
    using ::testing::MatchesRegex;
    if (!text_test::exists(text_test::SANS)) GTEST_SKIP() << "test fonts not installed";
    const std::vector<std::uint8_t> sans = sansBytes();
    struct Case {
        int unitsPerEm;  // 2048 as made
        bool drawn;
    };
    // Its glyphs reach about an em from their origin as made: four ems, then sixteen and 128.
    const Case cases[] = {{2048, true}, {512, true}, {128, false}, {16, false}};
    const struct {
        double size;
        bool styled;
    } draws[] = {{12, false}, {20, false}, {40, true}, {12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitsPerEm);
        auto font = platform::Font::fromBytes(withUnitsPerEm(sans, c.unitsPerEm), "Huge Glyphs");
        ASSERT_TRUE(font);
        testing::internal::CaptureStderr();
        for (const auto& draw : draws) {
            auto& cache = font->face()->cache(draw.size, draw.styled, draw.styled);
            for (char32_t character : {U'A', U'g', U'W'}) {
                const auto& glyph = cache.glyph(character);
                EXPECT_EQ(glyph.coverage.empty(), !c.drawn) << draw.size << " px";
                EXPECT_EQ(glyph.coverage.size(),
                          static_cast<std::size_t>(glyph.width) * glyph.height);
                EXPECT_GT(glyph.advance, 0);
            }
        }
        const std::string told = testing::internal::GetCapturedStderr();
        if (c.drawn) {
            EXPECT_EQ(told, "");
        } else {
            EXPECT_THAT(told, MatchesRegex("Warning: damaged font \"Huge Glyphs\": its glyph of "
                                           "U\\+0041 reaches [0-9]+ pixels from its origin at 12 "
                                           "px, more than 8 times its size; such glyphs are drawn "
                                           "empty\n"));
        }
    }
}

// A font read from a file is named by its path. (The fixture forgets the font, which the file
// registers under its family, when the test ends.)
using GlyphCacheFileTest = text_test::FontFixture;

TEST_F(GlyphCacheFileTest, AFontFileWithGlyphsReachingTooFarIsNamedByItsPath) {
    const std::vector<std::uint8_t> huge = withUnitsPerEm(sansBytes(), 16);
    const testsupport::TemporaryFolder scratch("huge_glyphs");
    const std::string path = (scratch.path() / "huge\tglyphs.ttf").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(huge.data()),
               static_cast<std::streamsize>(huge.size()));
    auto font = platform::Font::fromFile(path);
    ASSERT_TRUE(font);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(font->face()->cache(20, false, false).glyph(U'x').coverage.empty());
    const std::string told = testing::internal::GetCapturedStderr();
    const std::string named = "Warning: damaged font \"" + scratch.path().string() +
                              "/huge\\x09glyphs.ttf\": its glyph of U+0078 reaches ";
    EXPECT_EQ(told.substr(0, named.size()), named);
}

}  // namespace
