#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TextTestFonts.h"
#include "platform/display/text/FontStyle.h"
#include "platform/display/text/FontTableDirectory.h"
#include "platform/display/text/GlyphCache.h"
#include "support/GrowthCheck.h"
#include "support/SfntBuilder.h"
#include "support/TemporaryFolder.h"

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

std::vector<std::uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

// A font file cut short loads in FreeType without a word (it leaves out the tables that run past
// the end) and then draws nothing; its table directory is checked against its length, and such
// a font is refused as damaged, alone or as the font of a collection.
TEST_F(FontRegistryTest, AFontWhoseTablesRunPastTheEndOfTheFileIsRefusedAsDamaged) {
    using ::testing::MatchesRegex;
    // A font whose first 60,000 bytes FreeType takes for a whole font.
    if (!text_test::exists(text_test::SERIF)) GTEST_SKIP() << "test font not installed";
    const std::vector<std::uint8_t> font = bytesOf(text_test::SERIF);
    const std::vector<std::uint8_t> collection = testsupport::collectionOf({font});
    ASSERT_TRUE(Font::fromBytes(font));
    ASSERT_TRUE(Font::fromBytes(collection)) << "the whole collection loads";
    const std::string aTable =
        "damaged: its table \"[a-zA-Z0-9/ ]{4}\" runs past the end of the file ";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string problem;  // a regular expression
    };
    const Case cases[] = {
        {"font cut short", cut(font, 60000), aTable + "\\(to byte [0-9]+ of 60000\\)"},
        {"font cut in its directory", cut(font, 12),
         "damaged: its table directory runs past the end of the file \\(to byte [0-9]+ of 12\\)"},
        {"collection cut short", cut(collection, 60016), aTable + "\\(to byte [0-9]+ of 60016\\)"},
        {"collection cut in its header", cut(collection, 14),
         "damaged: its collection header runs past the end of the file \\(to byte 16 of 14\\)"},
    };
    const testsupport::TemporaryFolder scratch("font_cut_short");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Font::fromBytes(c.bytes));
        const std::string path = (scratch.path() / c.name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
        std::string problem;
        EXPECT_FALSE(Font::fromFile(path, &problem));
        EXPECT_THAT(problem, MatchesRegex(c.problem));
    }
}

// The file is read only if it is a regular file; what stands there instead is named.
TEST_F(FontRegistryTest, AFontFileThatCannotBeReadSaysWhy) {
    const testsupport::TemporaryFolder scratch("font_unreadable");
    const std::string empty = (scratch.path() / "empty.ttf").string();
    std::ofstream(empty).close();
    const std::pair<std::string, std::string> cases[] = {
        {"/nonexistent/font.ttf", "no such file"},
        {empty, "the file is empty"},
        {"/dev/null", "is not a regular file (a device or a pipe)"},
        {scratch.path().string(), "is a directory"},
    };
    for (const auto& [path, why] : cases) {
        std::string problem;
        EXPECT_FALSE(Font::fromFile(path, &problem)) << path;
        EXPECT_EQ(problem, why) << path;
    }
}

std::uint32_t readBig32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint32_t(bytes.at(at)) << 24 | std::uint32_t(bytes.at(at + 1)) << 16 |
           std::uint32_t(bytes.at(at + 2)) << 8 | bytes.at(at + 3);
}

using testsupport::WoffTable;

// A table of zeros that unpacks to `length` bytes; `packedOf` zeros are packed, so the table may
// claim more than it holds.
WoffTable zeros(std::uint32_t length, std::uint32_t packedOf) {
    const std::vector<std::uint8_t> plain(packedOf, 0);
    return {"zzzz", testsupport::zlibPacked(plain.data(), plain.size()), length};
}

// FreeType takes memory for all that a WOFF font unpacks to, on its header's word, and holds it
// as long as the font: a file of 2 MB with a table of 2 GiB of zeros held 2 GiB for the whole
// run. A font is refused, named, when it would unpack to more than the budget, before anything
// is unpacked; one within the budget loads and draws.
TEST_F(FontRegistryTest, AWoffFontThatUnpacksToMoreThanItsBudgetIsRefused) {
    const std::vector<WoffTable> tables = testsupport::packedTables(bytesOf(text_test::SANS));
    auto with = [&](WoffTable extra) {
        std::vector<WoffTable> all = tables;
        all.push_back(std::move(extra));
        return testsupport::woffOf(all);
    };
    // What the font's own tables unpack to, with a directory record for one more table.
    const std::uint64_t own = readBig32(testsupport::woffOf(tables), 16) + 16;
    constexpr std::uint64_t BUDGET = 32 << 20;
    const auto roomLeft = static_cast<std::uint32_t>(BUDGET - own);

    auto plain = Font::fromBytes(testsupport::woffOf(tables));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->get_fontName(), "DejaVu Sans");
    EXPECT_FALSE(plain->face()->cache(20, false, false).glyph(U'A').coverage.empty());
    // Unpacked to the budget exactly: its table of zeros is left alone.
    EXPECT_TRUE(Font::fromBytes(with(zeros(roomLeft, roomLeft))));

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint64_t unpacked;
    };
    const Case cases[] = {
        {"zeros four bytes over the budget", with(zeros(roomLeft + 4, roomLeft + 4)),
         own + roomLeft + 4},
        // FreeType refuses 2 GiB and more by itself; this much it took, and zeroed.
        {"a table claiming nearly 2 GiB", with(zeros(0x7FF00000, 1000)), own + 0x7FF00000},
        // Its header's sum wraps around to a small number; the tables' lengths say otherwise.
        {"a table claiming 4 GiB", with(zeros(0xFFFFFFFF, 1000)), own + 0x100000000},
    };
    const testsupport::TemporaryFolder scratch("font_woff");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string why = "too large: it unpacks to " + std::to_string(c.unpacked) +
                                " bytes, more than a font may take (32 MiB)";
        std::string problem;
        EXPECT_FALSE(Font::fromBytes(c.bytes));
        const std::string path = (scratch.path() / c.name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
        EXPECT_FALSE(Font::fromFile(path, &problem));
        EXPECT_EQ(problem, why);
    }
}

// FreeType's cost of loading a font grows with the square of its number of tables: 65,000 tables
// took a second, where real fonts hold a few dozen. A font of more than the budget is refused by
// name, as an sfnt font, a WOFF font or the font of a collection; one at the budget loads and
// draws.
TEST_F(FontRegistryTest, AFontOfMoreTablesThanItsBudgetIsRefused) {
    const testsupport::SfntTables own = testsupport::tablesOf(bytesOf(text_test::SANS));
    auto withTables = [&](std::size_t count) {
        testsupport::SfntTables all = own;
        static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
        for (std::size_t i = 0; all.size() < count; ++i) {
            const std::string tag = {'q', digits[i / 36 / 36 % 36], digits[i / 36 % 36],
                                     digits[i % 36]};
            all[tag] = {0, 0, 0, 0};
        }
        return testsupport::sfntOf(all);
    };
    constexpr std::size_t BUDGET = platform::FontTableDirectory::MAX_TABLES;
    const auto atTheBudget = Font::fromBytes(withTables(BUDGET));
    ASSERT_TRUE(atTheBudget);
    EXPECT_EQ(atTheBudget->get_fontName(), "DejaVu Sans");
    EXPECT_FALSE(atTheBudget->face()->cache(20, false, false).glyph(U'A').coverage.empty());

    const std::vector<std::uint8_t> over = withTables(BUDGET + 1);
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"sfnt", over},
        {"WOFF", testsupport::woffOf(testsupport::packedTables(over))},
        {"collection", testsupport::collectionOf({over})},
    };
    const testsupport::TemporaryFolder scratch("font_tables");
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Font::fromBytes(bytes));
        const std::string path = (scratch.path() / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        std::string problem;
        EXPECT_FALSE(Font::fromFile(path, &problem));
        EXPECT_EQ(problem, "has 1025 tables, more than a font may hold (1024)");
    }
}

// A BDF font of `glyphs` glyphs, each declaring 500 x 500 pixels and holding none.
std::vector<std::uint8_t> bdfOfEmptyGlyphs(int glyphs) {
    std::string text =
        "STARTFONT 2.1\nFONT -Test-Empty-Medium-R-Normal--500-5000-75-75-C-5000-ISO10646-1\n"
        "SIZE 500 75 75\nFONTBOUNDINGBOX 500 500 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 500\n"
        "FONT_DESCENT 0\nENDPROPERTIES\nCHARS " +
        std::to_string(glyphs) + "\n";
    for (int i = 0; i < glyphs; ++i)
        text += "STARTCHAR g" + std::to_string(i) + "\nENCODING " + std::to_string(i) +
                "\nSWIDTH 500 0\nDWIDTH 500 0\nBBX 500 500 0 0\nBITMAP\nENDCHAR\n";
    text += "ENDFONT\n";
    return {text.begin(), text.end()};
}

// The heap bytes that loading the font takes, FreeType's included; it must be refused.
long long bytesToRefuse(const std::vector<std::uint8_t>& font) {
    const auto load = [](const std::string& bytes) {
        EXPECT_FALSE(Font::fromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    };
    return testsupport::measure(load, std::string(font.begin(), font.end())).allocatedBytes;
}

// FreeType's BDF reader takes memory for every glyph's declared bitmap, whatever the file holds:
// 1.8 MB of empty glyphs declaring 500 x 500 took 650 MB and 4 s. Fonts in formats that are not
// read are refused before FreeType sees them, so a font with four times the glyphs costs no more.
TEST_F(FontRegistryTest, AFontOfEmptyGlyphsInAnotherFormatCostsNothing) {
    if (!testsupport::allocationsCounted()) GTEST_SKIP() << "allocations are not counted";
    const std::vector<std::uint8_t> few = bdfOfEmptyGlyphs(100), many = bdfOfEmptyGlyphs(400);
    const long long fewBytes = bytesToRefuse(few), manyBytes = bytesToRefuse(many);
    EXPECT_LE(manyBytes, fewBytes + static_cast<long long>(many.size() - few.size()))
        << few.size() << " bytes took " << fewBytes << ", " << many.size() << " bytes took "
        << manyBytes;
}

// A font in a format that is not read is named by its format, and what is read is named too;
// bytes of no known format are "not a font".
TEST_F(FontRegistryTest, AFontInAnotherFormatIsRefusedByName) {
    const std::string read =
        "; fonts are read from TrueType/OpenType (sfnt), WOFF and TrueType collections";
    const std::vector<std::uint8_t> bdf = bdfOfEmptyGlyphs(1);
    struct Case {
        const char* name;
        std::string bytes;
        std::string problem;
    };
    const Case cases[] = {
        {"bdf", std::string(bdf.begin(), bdf.end()), "is a BDF font" + read},
        {"pcf", std::string("\1fcp\x0F\0\0\0", 8), "is a PCF font" + read},
        {"woff2", "wOF2\0\1\0\0", "is a WOFF2 font" + read},
        {"pfa", "%!PS-AdobeFont-1.0: Test 001.000\n", "is a PostScript Type 1 font" + read},
        {"pfb", std::string("\x80\x01\x10\0\0\0%!PS-AdobeFont", 20),
         "is a PostScript Type 1 font" + read},
        {"fon", "MZ\x90\0", "is a Windows font" + read},
        {"pcf.gz", std::string("\x1F\x8B\x08\0", 4), "is a gzip-compressed file" + read},
        {"text", "not a font", "not a font, or damaged"},
    };
    const testsupport::TemporaryFolder scratch("font_formats");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (scratch.path() / c.name).string();
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::string problem;
        EXPECT_FALSE(Font::fromFile(path, &problem));
        EXPECT_EQ(problem, c.problem);
    }
}

}  // namespace
