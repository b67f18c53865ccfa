/*
 * Tests the draw-data buffer of a draw stack item. Each setDrawData call writes one record at
 * position and moves position past it. reset rewinds position and clears the flags while keeping
 * the storage, dispose frees the storage and the next link, and a weak coordinate point goes back
 * to its pool after use.
 */
#include "engine/graphics/tile/KsDrawStackItem.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"

using kestrel::KsDrawStackItem;
using kestrel::KsMatrix;
using kestrel::KsPoint;
using platform::Ref;

namespace {

// Only the first position entries belong to the current records. Entries past it can still hold
// old data after a reset.
std::vector<double> used(const KsDrawStackItem& item) {
    return std::vector<double>(item.drawData.begin(), item.drawData.begin() + item.position);
}

// A plain record holds 8 values: x, y, the tile id, the matrix's 1, 2, 3, 4, then alpha, which
// defaults to 1. The matrix's 50 and 60 are not stored, and two records move position to 16.
TEST(KsDrawStackItemTest, RecordsAreEightOrElevenFloats) {
    auto matrix = platform::make<KsMatrix>(1, 2, 3, 4, 50, 60);
    auto plain = platform::make<KsDrawStackItem>();
    plain->setDrawData(KsPoint::get(10, 20), 7, matrix, false, -1, 0.5);
    plain->setDrawData(KsPoint::get(11, 21), 8, matrix);
    EXPECT_EQ(plain->position, 16);
    EXPECT_EQ(used(*plain),
              (std::vector<double>{10, 20, 7, 1, 2, 3, 4, 0.5, 11, 21, 8, 1, 2, 3, 4, 1}));

    // With colored set and the fifth argument true, each record holds 11 values. Colour 0xFF336699
    // is stored as 0x33 / 255 = 0.2, 0x66 / 255 = 0.4 and 0x99 / 255 = 0.6, followed by alpha, and
    // two records give position 22.
    auto colored = platform::make<KsDrawStackItem>();
    colored->colored = true;
    colored->setDrawData(KsPoint::get(1, 2), 3, matrix, true, static_cast<int>(0xFF336699u), 0.25);
    colored->setDrawData(KsPoint::get(1, 2), 3, matrix, true);
    EXPECT_EQ(colored->position, 22);
    EXPECT_DOUBLE_EQ(colored->drawData[7], 0.2);
    EXPECT_DOUBLE_EQ(colored->drawData[8], 0.4);
    EXPECT_DOUBLE_EQ(colored->drawData[9], 0.6);
    EXPECT_EQ(colored->drawData[10], 0.25);
}

// After reset the storage stays at 16 entries. A new record overwrites only entries 0 to 7, so
// entry 10, the old second record's tile id 2, is still there.
TEST(KsDrawStackItemTest, ResetRewritesFromTheStartAndKeepsTheStorage) {
    auto matrix = platform::make<KsMatrix>();
    auto item = platform::make<KsDrawStackItem>();
    item->initialized = true;
    item->antialiasing = true;
    item->setDrawData(KsPoint::get(1, 1), 1, matrix);
    item->setDrawData(KsPoint::get(2, 2), 2, matrix);
    item->reset();
    EXPECT_EQ(item->position, 0);
    EXPECT_FALSE(item->initialized);
    EXPECT_FALSE(item->antialiasing);
    EXPECT_EQ(item->drawData.size(), 16u);
    item->setDrawData(KsPoint::get(9, 9), 5, matrix);
    EXPECT_EQ(item->drawData[0], 9);
    EXPECT_EQ(item->drawData[10], 2);  // the old second record is only overwritten later

    item->next = platform::make<KsDrawStackItem>();
    item->dispose();
    EXPECT_TRUE(item->drawData.empty());
    EXPECT_FALSE(item->next);
}

// A weak point goes back to its pool once its values are copied, while a point from get stays with
// the caller, who puts it back at the end.
TEST(KsDrawStackItemTest, OnlyAWeakCoordinateGoesBackToItsPool) {
    auto matrix = platform::make<KsMatrix>();
    auto item = platform::make<KsDrawStackItem>();
    Ref<KsPoint> weak = KsPoint::weak(1, 2);
    Ref<KsPoint> owned = KsPoint::get(1, 2);
    item->setDrawData(weak, 0, matrix);
    item->setDrawData(owned, 0, matrix);
    EXPECT_TRUE(weak->_inPool);
    EXPECT_FALSE(owned->_inPool);
    owned->put();
}

}  // namespace
