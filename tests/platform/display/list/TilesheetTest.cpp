/*
 * Checks how Tilesheet turns flat arrays of numbers into tile draws on a Graphics, rendered with
 * the software renderer. makeSheet builds an 8 × 4 bitmap holding two 4 × 4 tiles. Each TileCase
 * row gives flags, values, smoothing, a background colour and pixel probes. The parameterised test
 * draws the values, renders them onto a 16 × 16 canvas of that background, and compares each probe
 * channel by channel within 2. The remaining tests cover tile registration, cutting tile
 * rectangles to the sheet, and the transform and colour transform applied to the whole batch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/Tilesheet.h"
#include "platform/display/renderer/RenderList.h"
#include "platform/display/renderer/SoftwareRenderer.h"
#include "support/Pixels.h"

using namespace platform;

namespace {

using testsupport::argb;

// Tile 0: a 4 x 4 tile of 2 x 2 quadrants (red, green / blue, white), centre (2, 2).
// Tile 1: a 4 x 4 grey tile, centre (2, 2).
Ref<Tilesheet> makeSheet() {
    // The whole bitmap starts grey, so tile 1 at x 4..8 stays grey while the four fills paint tile
    // 0.
    auto bitmap = make<BitmapData>(8, 4, true, argb(0xFF808080u));
    bitmap->fillRect(Rectangle(0, 0, 2, 2), argb(0xFFFF0000u));
    bitmap->fillRect(Rectangle(2, 0, 2, 2), argb(0xFF00FF00u));
    bitmap->fillRect(Rectangle(0, 2, 2, 2), argb(0xFF0000FFu));
    bitmap->fillRect(Rectangle(2, 2, 2, 2), argb(0xFFFFFFFFu));
    auto sheet = make<Tilesheet>(bitmap);
    const Point centre(2, 2);
    // Both tiles give (2, 2) as their centre, so a tile drawn at (x, y) covers x − 2..x + 2 and y
    // − 2..y + 2 before any matrix is applied.
    sheet->addTileRect(Rectangle(0, 0, 4, 4), &centre);
    sheet->addTileRect(Rectangle(4, 0, 4, 4), &centre);
    return sheet;
}

struct Probe {
    int x, y;
    unsigned expected;
};

struct TileCase {
    const char* name;
    int flags;
    std::vector<double> data;
    bool smooth;
    unsigned background;
    std::vector<Probe> probes;
    // Passed to drawTiles as the value count. Only countLimitsTheValues changes the default of -1.
    int count = -1;
};

bool near(unsigned a, unsigned b, int tolerance) {
    // Compares all four bytes, alpha included, and fails if any one differs by more than the
    // tolerance.
    for (int s = 0; s < 32; s += 8)
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tolerance) return false;
    return true;
}

constexpr int T2 = Tilesheet::TILE_TRANS_2x2;
constexpr int RGB = Tilesheet::TILE_RGB;
constexpr int ALPHA = Tilesheet::TILE_ALPHA;

class DrawTilesCase : public ::testing::TestWithParam<TileCase> {};

TEST_P(DrawTilesCase, DrawsAboutTheCentrePoint) {
    const TileCase& c = GetParam();
    const Ref<Tilesheet> sheet = makeSheet();
    auto graphics = make<Graphics>();
    // Each tile takes x, y and a tile id. T2 adds four matrix values, RGB three multipliers and
    // ALPHA one alpha, in that order, which is why rgbTint has 10 values and allTogether 11.
    sheet->drawTiles(*graphics, c.data, c.smooth, c.flags, c.count);
    // Each case gets a fresh opaque target filled with its own background, so the blend cases have
    // something to combine with.
    BitmapData target(16, 16, false, argb(c.background));
    RenderList list;
    list.addGraphics(graphics, RenderState());
    SoftwareRenderer().render(list, target);
    for (const Probe& p : c.probes) {
        const auto got = static_cast<unsigned>(target.getPixel32(p.x, p.y));
        EXPECT_TRUE(near(got, p.expected, 2))
            << c.name << " at (" << p.x << ", " << p.y << "): " << std::hex << got << " expected "
            << p.expected;
    }
}

// Some worked examples for the cases below. rgbTint multiplies white by (1, 0.5, 0), giving
// FF8000. add puts grey 80 on background 40 for C0, and at half alpha gives 40 + 40 = 80. multiply
// gives 80 × 40 / FF ≈ 20, and screen gives FF − (FF − 80)(FF − 40) / FF ≈ A0. scaledTwice spreads
// tile 0 over 4..12. With count 3, countLimitsTheValues draws only the first tile, so the grey
// tile never covers it.
const unsigned R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu, W = 0xFFFFFFFFu, K = 0xFF000000u;

// One case a row: name, flags, values, smoothing, background, probes; the formatter would give
// each field a line.
// clang-format off
const TileCase kTileCases[] = {
    TileCase{"plain", 0, {8, 8, 0}, false, K,
             {{6, 6, R}, {7, 7, R}, {8, 6, G}, {6, 8, B}, {9, 9, W}, {5, 5, K}, {10, 10, K}}},
    TileCase{"quarterTurn", T2, {8, 8, 0, 0, 1, -1, 0}, false, K,
             {{8, 6, R}, {9, 7, R}, {9, 9, G}, {6, 6, B}, {6, 9, W}, {10, 6, K}, {5, 9, K}}},
    TileCase{"scaledTwice", T2, {8, 8, 0, 2, 0, 0, 2}, false, K,
             {{4, 4, R}, {7, 7, R}, {8, 4, G}, {11, 11, W}, {3, 4, K}, {12, 12, K}}},
    TileCase{"mirrored", T2, {8, 8, 0, -1, 0, 0, 1}, false, K, {{6, 6, G}, {8, 6, R}, {9, 9, B}}},
    TileCase{"rgbTint", T2 | RGB, {8, 8, 0, 1, 0, 0, 1, 1, 0.5, 0}, false, K,
             {{9, 9, 0xFFFF8000u}, {6, 6, R}, {8, 6, 0xFF008000u}}},
    TileCase{"alphaHalf", T2 | ALPHA, {8, 8, 0, 1, 0, 0, 1, 0.5}, false, K,
             {{9, 9, 0xFF808080u}, {6, 6, 0xFF800000u}}},
    TileCase{"alphaZero", T2 | ALPHA, {8, 8, 0, 1, 0, 0, 1, 0}, false, K, {{9, 9, K}, {6, 6, K}}},
    TileCase{"allTogether", T2 | RGB | ALPHA, {8, 8, 0, 0, 1, -1, 0, 0, 1, 1, 0.5}, false, K,
             {{6, 9, 0xFF008080u}, {8, 6, K}, {6, 6, 0xFF000080u}}},
    TileCase{"add", T2 | ALPHA | Tilesheet::TILE_BLEND_ADD, {8, 8, 1, 1, 0, 0, 1, 1}, false,
             0xFF404040u, {{8, 8, 0xFFC0C0C0u}, {2, 2, 0xFF404040u}}},
    TileCase{"addHalfAlpha", T2 | ALPHA | Tilesheet::TILE_BLEND_ADD, {8, 8, 1, 1, 0, 0, 1, 0.5},
             false, 0xFF404040u, {{8, 8, 0xFF808080u}}},
    TileCase{"multiply", T2 | ALPHA | Tilesheet::TILE_BLEND_MULTIPLY, {8, 8, 1, 1, 0, 0, 1, 1},
             false, 0xFF404040u, {{8, 8, 0xFF202020u}}},
    TileCase{"screen", T2 | ALPHA | Tilesheet::TILE_BLEND_SCREEN, {8, 8, 1, 1, 0, 0, 1, 1}, false,
             0xFF404040u, {{8, 8, 0xFFA0A0A0u}}},
    TileCase{"nearestAtScale4", T2, {8, 8, 0, 4, 0, 0, 4}, false, K, {{7, 4, R}, {8, 4, G}}},
    TileCase{"smoothAtScale4", T2, {8, 8, 0, 4, 0, 0, 4}, true, K,
             {{7, 4, 0xFF9F6000u}, {8, 4, 0xFF609F00u}, {0, 0, R}}},
    TileCase{"laterTilesOnTop", 0, {8, 8, 0, 8, 8, 1}, false, K,
             {{6, 6, 0xFF808080u}, {9, 9, 0xFF808080u}}},
    TileCase{"countLimitsTheValues", 0, {8, 8, 0, 8, 8, 1}, false, K, {{6, 6, R}}, 3},
    TileCase{"unknownIdsAndPartialTilesSkipped", 0, {8, 8, 7, 2, 2, -1, 8, 8}, false, K,
             {{8, 8, K}, {2, 2, K}}},
    TileCase{"offTheTarget", T2, {-30, 40, 0, 3, 0, 0, 3}, false, K, {{0, 15, K}}}};
// clang-format on

INSTANTIATE_TEST_SUITE_P(TilesheetTest, DrawTilesCase, ::testing::ValuesIn(kTileCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(TilesheetTest, RegistersTilesInOrder) {
    const Ref<Tilesheet> sheet = makeSheet();
    // The sheet already holds tiles 0 and 1, so the next rectangle gets index 2.
    EXPECT_EQ(sheet->addTileRect(Rectangle(2, 1, 4, 2)), 2);
    EXPECT_TRUE(sheet->getTileRect(2).equals(Rectangle(2, 1, 4, 2)));
    EXPECT_TRUE(sheet->getTileCenter(0).equals(Point(2, 2)));
    // Tile 2 was added without a centre and reports (0, 0).
    EXPECT_TRUE(sheet->getTileCenter(2).equals(Point(0, 0)));
    // Tile 1 spans x 4..8 of the 8-wide, 4-high sheet, so its UVs begin at 0.5 across and span the
    // full height.
    EXPECT_TRUE(sheet->getTileUVs(1).equals(Rectangle(0.5, 0, 1, 1)));
    // An index past the last tile, or below zero, gives an empty rectangle.
    EXPECT_TRUE(sheet->getTileRect(3).isEmpty());
    EXPECT_TRUE(sheet->getTileRect(-1).isEmpty());
}

TEST(TilesheetTest, TileRectanglesOutsideTheSheetAreCut) {
    auto bitmap = make<BitmapData>(4, 4, true, argb(0xFFFF0000u));
    auto sheet = make<Tilesheet>(bitmap);
    sheet->addTileRect(Rectangle(-2, -2, 8, 8));  // only the 4 x 4 inside exists
    auto graphics = make<Graphics>();
    const std::vector<double> data{0, 0, 0};
    sheet->drawTiles(*graphics, data);
    BitmapData target(10, 10, false, argb(0xFF000000u));
    RenderList list;
    list.addGraphics(graphics, RenderState());
    SoftwareRenderer().render(list, target);
    // The sheet is uniform red, so these checks test only how far the cut tile reaches: pixel 5 is
    // covered and pixel 6 is not.
    EXPECT_EQ(static_cast<unsigned>(target.getPixel32(2, 2)), 0xFFFF0000u);
    EXPECT_EQ(static_cast<unsigned>(target.getPixel32(5, 5)), 0xFFFF0000u);
    EXPECT_EQ(static_cast<unsigned>(target.getPixel32(6, 6)), 0xFF000000u);
}

TEST(TilesheetTest, WorldMatrixAndColorTransformApplyToTheBatch) {
    const Ref<Tilesheet> sheet = makeSheet();
    auto graphics = make<Graphics>();
    // A single draw of grey tile 1 at (2, 2), with the default flags.
    const std::vector<double> data{2, 2, 1};
    sheet->drawTiles(*graphics, data);
    BitmapData target(16, 16, false, argb(0xFF000000u));
    RenderState state;
    state.matrix.scale(2, 2);
    state.matrix.translate(4, 4);
    // redMultiplier 0 strips the red from grey 80, and alphaMultiplier 0.5 blends the remaining
    // green and blue over black to about 40.
    state.colorTransform.redMultiplier = 0;
    state.colorTransform.alphaMultiplier = 0.5;
    RenderList list;
    list.addGraphics(graphics, state);
    SoftwareRenderer().render(list, target);
    // The 4 x 4 tile centred at (2, 2) covers (0..4) locally, (4..12) on the target.
    EXPECT_TRUE(near(static_cast<unsigned>(target.getPixel32(4, 4)), 0xFF004040u, 1));
    EXPECT_TRUE(near(static_cast<unsigned>(target.getPixel32(11, 11)), 0xFF004040u, 1));
    EXPECT_EQ(static_cast<unsigned>(target.getPixel32(12, 12)), 0xFF000000u);
    // (3, 4) lies just left of the scaled tile, which starts at x 4.
    EXPECT_EQ(static_cast<unsigned>(target.getPixel32(3, 4)), 0xFF000000u);
}
