#include <gtest/gtest.h>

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

// A copy of the font in which every glyph with room for it is a straight vertical line: one
// contour of two points, (0, 0) and (0, 500), so its rendering has rows but no width.
std::vector<std::uint8_t> withVerticalLineGlyphs(std::vector<std::uint8_t> font) {
    const std::uint8_t line[] = {
        0,    1,             // one contour
        0,    0,    0, 0,    // xMin, yMin
        0,    0,    1, 244,  // xMax, yMax (500)
        0,    1,             // the contour ends at point 1
        0,    0,             // no instructions
        0x31, 0x11,          // both on the curve with x unchanged; the first with y unchanged
        1,    244,           // the second's y grows by 500
    };
    const std::size_t head = tableOffset(font, "head"), loca = tableOffset(font, "loca"),
                      glyf = tableOffset(font, "glyf"), maxp = tableOffset(font, "maxp");
    const bool longOffsets = readBig(font, head + 50, 2) != 0;
    const std::uint32_t glyphs = readBig(font, maxp + 4, 2);
    auto glyphStart = [&](std::uint32_t i) -> std::size_t {
        return longOffsets ? readBig(font, loca + 4 * i, 4) : 2 * readBig(font, loca + 2 * i, 2);
    };
    for (std::uint32_t i = 0; i < glyphs; ++i) {
        const std::size_t start = glyphStart(i), end = glyphStart(i + 1);
        if (end - start >= sizeof line) std::memcpy(&font.at(glyf + start), line, sizeof line);
    }
    return font;
}

TEST(GlyphCacheTest, GlyphWithRowsButNoWidthHasNoPixels) {
    if (!text_test::exists(text_test::SANS)) GTEST_SKIP() << "test fonts not installed";
    std::ifstream in(text_test::SANS, std::ios::binary);
    auto font = platform::Font::fromBytes(
        withVerticalLineGlyphs({std::istreambuf_iterator<char>(in), {}}), "Vertical Lines");
    ASSERT_TRUE(font);
    auto& cache = font->face()->cache(20, false, false);
    const auto& line = cache.glyph(U'l');
    EXPECT_EQ(line.width, 0);
    EXPECT_EQ(line.height, 0);
    EXPECT_TRUE(line.coverage.empty());
    EXPECT_GT(line.advance, 0);  // it still moves the pen
}

}  // namespace
