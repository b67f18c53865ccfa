#include <gtest/gtest.h>

#include <cmath>

#include "TextTestFonts.h"
#include "platform/display/text/FontStyle.h"
#include "platform/display/text/GlyphCache.h"

using platform::Font;
using platform::FontStyle;
using text_test::FontFixture;

namespace {

using FontRegistryTest = FontFixture;

TEST_F(FontRegistryTest, FontTakesTheFamilyNameTheCallerGivesOrElseTheFilesOwn) {
    auto own = Font::fromFile(text_test::SANS);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->get_fontName(), "DejaVu Sans");
    EXPECT_EQ(own->get_fontStyle(), FontStyle::REGULAR);
    EXPECT_EQ(Font::fromFile(text_test::SANS), own);  // read once
    // A font file serves its own family without further registration.
    EXPECT_EQ(Font::match("DejaVu Sans", false, false).face, own->face());

    auto renamed = loadAs(text_test::SANS, "Nokia Cellphone FC Small");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->get_fontName(), "Nokia Cellphone FC Small");
    Font::registerFont(renamed);
    EXPECT_EQ(Font::match("Nokia Cellphone FC Small", false, false).face, renamed->face());
}

TEST_F(FontRegistryTest, UnreadableFontDataGivesNoFont) {
    EXPECT_FALSE(Font::fromFile("/nonexistent/font.ttf"));
    EXPECT_FALSE(Font::fromBytes(std::vector<std::uint8_t>{1, 2, 3, 4, 5}, "Broken"));
    EXPECT_FALSE(Font::fromBytes(std::vector<std::uint8_t>{}, "Empty"));
    EXPECT_FALSE(Font::fromBytes(*platform::ByteArray::fromString("not a font"), "Text"));
    Font::registerFont(nullptr);  // ignored
    EXPECT_EQ(Font::enumerateFonts().size(), 2u);
}

TEST_F(FontRegistryTest, StyleMatchingPrefersTheRegisteredStyleAndSynthesisesTheRest) {
    auto fonts = Font::enumerateFonts();
    ASSERT_EQ(fonts.size(), 2u);
    auto regular = fonts[0]->face(), bold = fonts[1]->face();

    auto plain = Font::match("Test Sans", false, false);
    EXPECT_EQ(plain.face, regular);
    EXPECT_FALSE(plain.emboldened);

    auto strong = Font::match("Test Sans", true, false);
    EXPECT_EQ(strong.face, bold);
    EXPECT_FALSE(strong.emboldened);

    auto slanted = Font::match("Test Sans", false, true);
    EXPECT_EQ(slanted.face, regular);
    EXPECT_TRUE(slanted.slanted);

    EXPECT_EQ(Font::match("test sans", false, false).face, regular);  // case is forgiven
}

TEST_F(FontRegistryTest, RegisteringTheSameFamilyAndStyleAgainReplacesTheFont) {
    auto again = loadAs(text_test::SANS, "Test Sans", true);
    Font::registerFont(again);
    EXPECT_EQ(Font::enumerateFonts().size(), 2u);
    EXPECT_EQ(Font::match("Test Sans", false, false).face, again->face());
}

TEST_F(FontRegistryTest, UnknownFamilyStillFindsAFont) {
    EXPECT_TRUE(Font::match("No Such Family", false, false).face);
}

TEST_F(FontRegistryTest, GlyphCacheGivesMetricsAndCoverage) {
    auto m = Font::match("Test Sans", false, false);
    auto& cache = m.face->cache(20, false, false);
    EXPECT_GT(cache.ascent(), 10);
    EXPECT_GT(cache.descent(), 2);
    EXPECT_LT(cache.ascent() + cache.descent(), 30);
    const auto& w = cache.glyph(U'W');
    EXPECT_GT(w.advance, cache.glyph(U'i').advance);
    ASSERT_EQ(w.coverage.size(), static_cast<std::size_t>(w.width * w.height));
    EXPECT_GT(*std::max_element(w.coverage.begin(), w.coverage.end()), 200);
    EXPECT_EQ(cache.glyph(U' ').coverage.size(), 0u);
    EXPECT_EQ(&m.face->cache(20, false, false), &cache);  // one cache per size and style
    EXPECT_NE(&m.face->cache(21, false, false), &cache);
    // Sizes beyond reason are held to what a glyph bitmap can take.
    EXPECT_EQ(m.face->cache(1e300, false, false).size(), 1000);
    EXPECT_EQ(m.face->cache(NAN, false, false).size(), 12);
    EXPECT_EQ(m.face->cache(-3, false, false).size(), 1);
}

}  // namespace
