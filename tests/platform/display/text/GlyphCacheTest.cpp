#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TextTestFonts.h"
#include "platform/display/text/Font.h"
#include "platform/display/text/FontFace.h"
#include "platform/display/text/GlyphCache.h"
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

// A BDF bitmap font whose one glyph, 'A', is four pixels by two, stored with the given bits a
// pixel; each row is given in hexadecimal as the file holds it.
std::vector<std::uint8_t> bdfFont(int bitsPerPixel, const std::string& top,
                                  const std::string& bottom) {
    const std::string text =
        "STARTFONT 2.1\nFONT -Test-Bits-Medium-R-Normal--8-80-75-75-C-40-ISO10646-1\n"
        "SIZE 8 75 75 " +
        std::to_string(bitsPerPixel) +
        "\nFONTBOUNDINGBOX 4 2 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 2\n"
        "FONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\n"
        "SWIDTH 500 0\nDWIDTH 4 0\nBBX 4 2 0 0\nBITMAP\n" +
        top + "\n" + bottom + "\nENDCHAR\nENDFONT\n";
    return {text.begin(), text.end()};
}

struct BitmapGlyphCase {
    int bitsPerPixel;
    std::string top, bottom;
    std::vector<std::uint8_t> coverage;
};

// Every depth a bitmap font stores comes out as 0 to 255 a pixel, and a row narrower in bytes
// than the glyph is in pixels is never read past its end.
TEST(GlyphCacheTest, BitmapFontGlyphsOfEveryDepthSpreadToAByteAPixel) {
    const BitmapGlyphCase cases[] = {
        {1, "A0", "50", {255, 0, 255, 0, 0, 255, 0, 255}},
        {2, "C9", "1B", {255, 0, 170, 85, 0, 85, 170, 255}},  // 3 0 2 1, 0 1 2 3
        {4, "F0A5", "05AF", {255, 0, 170, 85, 0, 85, 170, 255}},
        {8, "FF00AA55", "0055AAFF", {255, 0, 170, 85, 0, 85, 170, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bitsPerPixel);
        auto font = platform::Font::fromBytes(bdfFont(c.bitsPerPixel, c.top, c.bottom), "Bits");
        ASSERT_TRUE(font);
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
