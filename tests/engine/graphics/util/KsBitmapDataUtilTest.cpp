/*
 * Tests the bitmap helpers: merge with clipping and per-channel multipliers, compare,
 * replaceColor, getMemorySize, addSpacing and generateRotations. Colours are written as 0xAARRGGBB
 * and passed through argb before being stored or compared with getPixel32.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/util/KsBitmapDataUtil.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "support/Pixels.h"

using kestrel::KsBitmapDataUtil;
using platform::BitmapData;
using platform::Ref;

namespace {

using testsupport::argb;

Ref<BitmapData> filled(int width, int height, unsigned color) {
    return platform::make<BitmapData>(width, height, true, argb(color));
}

// The rectangle starts at (-2, -3), so its negative part is cut off and added to the point: the
// point becomes (2, 3) and the rectangle becomes 0, 0, 4 - 2 = 2 wide and 5 - 3 = 2 high. The
// pixels just left of and just past the 2-pixel strip stay black.
TEST(KsBitmapDataUtilTest, MergeClipsNegativeOriginsIntoThePoint) {
    auto source = filled(4, 4, 0xFF102030);
    auto dest = filled(8, 8, 0xFF000000);
    platform::Rectangle rect(-2, -3, 4, 5);
    platform::Point point(0, 0);
    KsBitmapDataUtil::merge(*source, rect, *dest, point, 256, 256, 256, 256);
    EXPECT_EQ(point.x, 2);
    EXPECT_EQ(point.y, 3);
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, 0);
    EXPECT_EQ(rect.width, 2);
    EXPECT_EQ(rect.height, 2);
    EXPECT_EQ(dest->getPixel32(2, 3), argb(0xFF102030));
    EXPECT_EQ(dest->getPixel32(1, 3), argb(0xFF000000));
    EXPECT_EQ(dest->getPixel32(4, 3), argb(0xFF000000));
}

// A multiplier of 256 takes the source and 0 keeps the destination. At 128 each channel is the
// mean, truncated: alpha (0xFF + 0x80) / 2 = 0xBF, red 0x50, green 0x40, blue 0x90.
TEST(KsBitmapDataUtilTest, MergeMultipliersBlendEachChannel) {
    struct Case {
        int multiplier;
        unsigned expected;
    };
    const Case cases[] = {{256, 0xFF8040C0}, {0, 0x80204060}, {128, 0xBF504090}};
    for (const auto& c : cases) {
        auto source = filled(2, 2, 0xFF8040C0);
        auto dest = filled(2, 2, 0x80204060);
        platform::Rectangle rect(0, 0, 2, 2);
        platform::Point point(0, 0);
        KsBitmapDataUtil::merge(*source, rect, *dest, point, c.multiplier, c.multiplier,
                                c.multiplier, c.multiplier);
        EXPECT_EQ(dest->getPixel32(1, 1), argb(c.expected)) << c.multiplier;
    }
    // 200 with weight 64 against 100 with weight 192: (200 * 64 + 100 * 192) / 256 = 125.
    EXPECT_EQ(KsBitmapDataUtil::mergeColorComponent(200, 100, 64), 125);
}

// Only pixel (2, 2) of the 3 x 3 destination lies under the 4 x 4 source placed at (2, 2). Pixels
// outside the source stay 0, and nothing is written past the edge.
TEST(KsBitmapDataUtilTest, MergePastTheDestinationEdgeWritesNothingOutside) {
    auto source = filled(4, 4, 0xFFFFFFFF);
    auto dest = filled(3, 3, 0);
    platform::Rectangle rect(0, 0, 4, 4);
    platform::Point point(2, 2);
    KsBitmapDataUtil::merge(*source, rect, *dest, point, 256, 256, 256, 256);
    EXPECT_EQ(dest->getPixel32(2, 2), argb(0xFFFFFFFF));
    EXPECT_EQ(dest->getPixel32(1, 1), 0);
}

// Equal bitmaps, whether the same object or an equal copy, give 0. A width mismatch gives -3 and a
// height mismatch gives -4. Otherwise a difference bitmap comes back.
TEST(KsBitmapDataUtilTest, CompareReportsSizesAndDifferences) {
    auto a = filled(2, 2, 0xFF102030);
    EXPECT_EQ(KsBitmapDataUtil::compare(a, a).toInt(), 0);
    EXPECT_EQ(KsBitmapDataUtil::compare(a, filled(3, 2, 0)).toInt(), -3);
    EXPECT_EQ(KsBitmapDataUtil::compare(a, filled(2, 3, 0)).toInt(), -4);
    EXPECT_EQ(KsBitmapDataUtil::compare(a, filled(2, 2, 0xFF102030)).toInt(), 0);

    auto alphaOnly = filled(2, 2, 0xFF102030);
    alphaOnly->setPixel32(1, 0, argb(0x80102030));
    // When only alpha differs, the pixel is white with alpha 0xFF - 0x80 = 0x7F, and matching
    // pixels are 0.
    auto diff = KsBitmapDataUtil::compare(a, alphaOnly).as<BitmapData>();
    ASSERT_TRUE(diff);
    EXPECT_EQ(diff->getPixel32(1, 0), argb(0x7FFFFFFF));
    EXPECT_EQ(diff->getPixel32(0, 0), 0);

    auto redder = filled(2, 2, 0xFF202030);
    // For a colour difference the channels are subtracted in a byte: red 0x10 - 0x20 wraps to
    // 0xF0, with alpha 0xFF.
    auto redDiff = KsBitmapDataUtil::compare(a, redder).as<BitmapData>();
    ASSERT_TRUE(redDiff);
    EXPECT_EQ(redDiff->getPixel32(0, 1), argb(0xFFF00000));
}

// With no matching pixel the result is empty and false. Asking for positions lists each replaced
// pixel in row order, (2, 0) before (0, 1). A replacement without asking gives a present but empty
// list. Memory size is 4 bytes per pixel: 100 * 50 * 4 = 20000.
TEST(KsBitmapDataUtilTest, ReplaceColorAnswersWhatChanged) {
    auto bitmap = filled(3, 2, 0xFF000000);
    EXPECT_FALSE(KsBitmapDataUtil::replaceColor(*bitmap, argb(0xFFFFFFFF), 0));
    bitmap->setPixel32(2, 0, argb(0xFFFFFFFF));
    bitmap->setPixel32(0, 1, argb(0xFFFFFFFF));
    auto positions =
        KsBitmapDataUtil::replaceColor(*bitmap, argb(0xFFFFFFFF), argb(0xFF00FF00), true);
    ASSERT_TRUE(positions);
    ASSERT_EQ(positions->size(), 2u);
    EXPECT_EQ((*positions)[0]->x, 2);
    EXPECT_EQ((*positions)[0]->y, 0);
    EXPECT_EQ((*positions)[1]->x, 0);
    EXPECT_EQ((*positions)[1]->y, 1);
    EXPECT_EQ(bitmap->getPixel32(0, 1), argb(0xFF00FF00));
    auto unfetched = KsBitmapDataUtil::replaceColor(*bitmap, argb(0xFF00FF00), 0);
    ASSERT_TRUE(unfetched);
    EXPECT_TRUE(unfetched->empty());
    EXPECT_EQ(KsBitmapDataUtil::getMemorySize(*filled(100, 50, 0)), 20000);
}

// Two 32 x 32 frames side by side with spacing 2 grow to 66 wide but stay 32 high, since one row
// gets no vertical gap. Column 31 ends the blue frame, 32 is the transparent gap, and 34 holds
// red. A frame width of 0 gives no result.
TEST(KsBitmapDataUtilTest, AddSpacingMovesFramesApart) {
    auto sheet = filled(64, 32, 0xFF0000FF);
    sheet->fillRect(platform::Rectangle(32, 0, 32, 32), argb(0xFFFF0000));
    auto spaced = KsBitmapDataUtil::addSpacing(sheet, kestrel::KsPoint::get(32, 32),
                                               kestrel::KsPoint::get(2, 2));
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->get_width(), 66);
    EXPECT_EQ(spaced->get_height(), 32);
    EXPECT_EQ(spaced->getPixel32(31, 0), argb(0xFF0000FF));
    EXPECT_EQ(spaced->getPixel32(32, 0), 0);
    EXPECT_EQ(spaced->getPixel32(34, 0), argb(0xFFFF0000));
    EXPECT_FALSE(KsBitmapDataUtil::addSpacing(sheet, kestrel::KsPoint::get(0, 32),
                                              kestrel::KsPoint::get(0, 0)));
}

// The expected sizes fit square cells as wide as the image's larger side, laid out row by row: 16
// cells of 32 in 4 columns give 128. Ten cells of 10 in 4 columns need 3 rows, giving 40 x 30. The
// auto buffer widens a 10 cell to 15, giving 60. Zero rotations leave 8 x 8.
TEST(KsBitmapDataUtilTest, GenerateRotationsLaysCellsOutRowByRow) {
    struct Case {
        int width, height, rotations;
        bool autoBuffer;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {{16, 32, 16, false, 128, 128},
                          {10, 10, 10, false, 40, 30},
                          {10, 10, 16, true, 60, 60},
                          {8, 8, 0, false, 8, 8}};
    for (const auto& c : cases) {
        auto result = KsBitmapDataUtil::generateRotations(filled(c.width, c.height, 0xFFFFFFFF),
                                                          c.rotations, false, c.autoBuffer);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->get_width(), c.expectedWidth) << c.rotations;
        EXPECT_EQ(result->get_height(), c.expectedHeight) << c.rotations;
    }
}

// Four steps of 90 degrees fill a 2 x 2 grid of 9-pixel cells. A filled pixel at the middle row or
// column shows which way the bar lies in each cell, and an empty pixel at the other position
// confirms it.
TEST(KsBitmapDataUtilTest, GenerateRotationsTurnsEachCellByTheStep) {
    // A 9 x 3 bar: upright in the first cell, turned a quarter in the second.
    auto bar = filled(9, 3, 0xFFFFFFFF);
    auto result = KsBitmapDataUtil::generateRotations(bar, 4);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->get_width(), 18);
    ASSERT_EQ(result->get_height(), 18);
    // Cell 0 (0 degrees): the bar lies across the cell's middle row.
    EXPECT_EQ(result->getPixel32(1, 4), argb(0xFFFFFFFF));
    EXPECT_EQ(result->getPixel32(4, 1), 0);
    // Cell 1 (90 degrees): the bar stands in the cell's middle column.
    EXPECT_EQ(result->getPixel32(9 + 4, 1), argb(0xFFFFFFFF));
    EXPECT_EQ(result->getPixel32(9 + 1, 4), 0);
    // Cell 3 (270 degrees) at the bottom right: standing again.
    EXPECT_EQ(result->getPixel32(9 + 4, 9 + 7), argb(0xFFFFFFFF));
}

}  // namespace
