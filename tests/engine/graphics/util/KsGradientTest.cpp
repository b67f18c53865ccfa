/*
 * Checks KsGradient's stop layout, its bitmap, array and sprite builders, and its overlays onto
 * existing bitmaps and sprites, all inside the EffectsWorld fixture. A parameterised suite checks
 * the stop ratios worked out for each colour count. The other tests read pixel channels back
 * through the fixture's helpers, with loose bounds where endpoints are blended.
 */
#include <vector>

#include "EffectsWorld.h"
#include "engine/graphics/util/GradientFillInfo.h"
#include "engine/graphics/util/KsGradient.h"

namespace effectstest {
namespace {

using kestrel::KsGradient;
using platform::Ref;

// Opaque red and blue as signed ints, which is the form the gradient calls take.
constexpr int RED = static_cast<int>(0xFFFF0000);
constexpr int BLUE = static_cast<int>(0xFF0000FF);

// One row of the table: the input colours and the ratio list expected from them.
struct StopsCase {
    const char* name;
    std::vector<int> colors;
    std::vector<int> ratios;
};

class GradientStops : public EffectsWorld, public ::testing::WithParamInterface<StopsCase> {};

// With n colours, the stops step by 255/(n-1), truncated, and the last stop is pinned to 255. For
// five colours this gives 0, 63, 126, 189 and then 255, so the final gap of 66 is the widest.
// There is one alpha per colour, so the empty case has ratios 0 and 255 but no alphas.
TEST_P(GradientStops, StopsSpreadEvenlyWithTheWidestGapLast) {
    const auto info = KsGradient::createGradientMatrix(10, 10, GetParam().colors);
    EXPECT_EQ(info->ratio, GetParam().ratios);
    EXPECT_EQ(info->alpha.size(), GetParam().colors.size());
}

// Fewer than two colours still yield the two end stops 0 and 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, GradientStops,
    ::testing::Values(StopsCase{"None", {}, {0, 255}}, StopsCase{"One", {RED}, {0, 255}},
                      StopsCase{"Two", {RED, BLUE}, {0, 255}},
                      StopsCase{"Three", {RED, BLUE, RED}, {0, 127, 255}},
                      StopsCase{"Four", {RED, BLUE, RED, BLUE}, {0, 85, 170, 255}},
                      StopsCase{"Five", {RED, BLUE, RED, BLUE, RED}, {0, 63, 126, 189, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectsWorld, GradientAlphasComeFromTheColours) {
    // Each alpha is the colour's top byte divided by 255: 0x80 gives 128/255.
    const auto info = KsGradient::createGradientMatrix(10, 10, {RED, static_cast<int>(0x800000FF)});
    ASSERT_EQ(info->alpha.size(), 2u);
    EXPECT_DOUBLE_EQ(info->alpha[0], 1.0);
    EXPECT_DOUBLE_EQ(info->alpha[1], 128 / 255.0);
}

TEST_F(EffectsWorld, GradientOfSizeZeroIsOnePixel) {
    // A requested size of 0 by 0 still produces a 1 by 1 opaque bitmap.
    const auto data = KsGradient::createGradientBitmapData(0, 0, {RED, BLUE});
    EXPECT_EQ(data->get_width(), 1);
    EXPECT_EQ(data->get_height(), 1);
    EXPECT_EQ(alphaOf(data->getPixel32(0, 0)), 255);
}

TEST_F(EffectsWorld, ColumnRunsFromTheFirstColourToTheLast) {
    // A width of 1 and a height of 10 give one colour per row. The ends are only checked loosely,
    // because the sampled rows are blends.
    const std::vector<int> column = KsGradient::createGradientArray(1, 10, {RED, BLUE});
    ASSERT_EQ(column.size(), 10u);
    EXPECT_GT(redOf(column.front()), 220);
    EXPECT_LT(blueOf(column.front()), 35);
    EXPECT_GT(blueOf(column.back()), 220);
    EXPECT_LT(redOf(column.back()), 35);
    for (std::size_t y = 1; y < column.size(); ++y) {
        // Red must fall strictly from each row to the next, and every row must stay fully opaque.
        EXPECT_LT(redOf(column[y]), redOf(column[y - 1])) << y;
        EXPECT_EQ(alphaOf(column[y]), 255);
    }
}

TEST_F(EffectsWorld, RotationZeroRunsLeftToRight) {
    // A rotation of 0 lays the gradient out horizontally: red at column 0, blue at column 19, and
    // each column the same from top to bottom.
    const auto data = KsGradient::createGradientBitmapData(20, 4, {RED, BLUE}, 1, 0);
    EXPECT_GT(redOf(data->getPixel32(0, 2)), 220);
    EXPECT_GT(blueOf(data->getPixel32(19, 2)), 220);
    EXPECT_EQ(data->getPixel32(10, 0), data->getPixel32(10, 3)) << "columns are uniform";
}

TEST_F(EffectsWorld, ChunkSizeMakesBandsOfEqualRows) {
    // A chunk size of 10 on a height of 100 gives ten bands of ten equal rows, and each band
    // differs from the last row of the band above it.
    const auto data = KsGradient::createGradientBitmapData(10, 100, {RED, BLUE}, 10);
    for (int band = 0; band < 10; ++band) {
        const int first = data->getPixel32(3, band * 10);
        for (int row = 1; row < 10; ++row) {
            EXPECT_EQ(data->getPixel32(3, band * 10 + row), first)
                << "band " << band << " row " << row;
        }
        if (band > 0) {
            EXPECT_NE(first, data->getPixel32(3, band * 10 - 1)) << "band " << band;
        }
    }
}

TEST_F(EffectsWorld, ChunkLargerThanTheHeightStillFillsTheBitmap) {
    // A chunk of 8 is taller than the 5-row bitmap, yet row 4 is still painted. A chunk of 0 also
    // leaves every row opaque.
    const auto data = KsGradient::createGradientBitmapData(4, 5, {RED, BLUE}, 8);
    EXPECT_EQ(data->get_height(), 5);
    EXPECT_GT(alphaOf(data->getPixel32(0, 4)), 0) << "one stretched band covers every row";
    const auto unbanded = KsGradient::createGradientBitmapData(4, 5, {RED, BLUE}, 0);
    EXPECT_EQ(alphaOf(unbanded->getPixel32(0, 4)), 255);
}

TEST_F(EffectsWorld, OverlayOnBitmapIsLimitedToItAndClipped) {
    const auto dest =
        platform::make<platform::BitmapData>(50, 50, true, static_cast<int>(0xFF00FF00));
    // The 80 by 20 gradient drawn at y 40 on a 50 by 50 bitmap is clipped to columns 0 to 49 and
    // rows 40 to 49, and the same bitmap is returned.
    const auto result = KsGradient::overlayGradientOnBitmapData(dest, 80, 20, {RED, BLUE}, 0, 40);
    EXPECT_EQ(result, dest);
    // Row 39 lies just above the overlay and keeps its green.
    EXPECT_EQ(testsupport::pixelAt(*dest, 25, 39), 0xFF00FF00u);
    for (int x : {0, 49}) {
        EXPECT_GT(redOf(dest->getPixel32(x, 40)), 200) << x;
        EXPECT_LT(greenOf(dest->getPixel32(x, 49)), 40) << x;
    }
    // Rows 40..49 are the gradient's top half: still more red than blue at the bottom edge.
    EXPECT_GT(redOf(dest->getPixel32(10, 49)), blueOf(dest->getPixel32(10, 49)));
}

TEST_F(EffectsWorld, OverlayBlendsByTheGradientsAlpha) {
    const auto dest =
        platform::make<platform::BitmapData>(4, 4, true, static_cast<int>(0xFF00FF00));
    const int halfRed = static_cast<int>(0x80FF0000);
    // Red at half alpha over opaque green: 0x80/255 is about 0.502, which gives red near 128 and
    // green near 127, with the result kept opaque.
    KsGradient::overlayGradientOnBitmapData(dest, 4, 4, {halfRed, halfRed});
    const int mixed = dest->getPixel32(1, 1);
    EXPECT_EQ(alphaOf(mixed), 255);
    EXPECT_NEAR(redOf(mixed), 128, 3);
    EXPECT_NEAR(greenOf(mixed), 127, 3);
}

TEST_F(EffectsWorld, OverlayOnSpriteStampsInsideItsHitBox) {
    const auto sprite = canvas(20, 20, static_cast<int>(0xFF000000));
    // The 100 by 5 band at y 10 is clipped to the sprite's 20 columns. Rows 10 to 14 turn red, and
    // rows 9 and 15 stay black.
    KsGradient::overlayGradientOnKsSprite(sprite, 100, 5, {RED, RED}, 0, 10);
    EXPECT_EQ(pixel(*sprite, 5, 9), 0xFF000000u);
    EXPECT_GT(redOf(pixel(*sprite, 0, 10)), 200);
    EXPECT_GT(redOf(pixel(*sprite, 19, 14)), 200);
    EXPECT_EQ(pixel(*sprite, 19, 15), 0xFF000000u);
}

TEST_F(EffectsWorld, GradientSpriteShowsTheGradient) {
    // The frame takes the requested size, with the first colour at the top and the last at the
    // bottom.
    const auto sprite = KsGradient::createGradientKsSprite(8, 16, {RED, BLUE});
    EXPECT_EQ(sprite->frameWidth, 8);
    EXPECT_EQ(sprite->frameHeight, 16);
    EXPECT_GT(redOf(pixel(*sprite, 4, 0)), 200);
    EXPECT_GT(blueOf(pixel(*sprite, 4, 15)), 200);
}

}  // namespace
}  // namespace effectstest
