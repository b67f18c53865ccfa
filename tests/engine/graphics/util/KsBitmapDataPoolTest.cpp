/*
 * Tests the static bitmap pool. put adds a bitmap and disposes the oldest once the bound is
 * passed. get hands back the newest bitmap at least as large with matching transparency, refilling
 * only the requested area, or makes a new one. Lowering the bound disposes the oldest bitmaps.
 * Because the pool is static, SetUp and TearDown clear it and restore the bound of 8 so tests do
 * not see each other's bitmaps.
 */
#include "engine/graphics/util/KsBitmapDataPool.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/display/list/BitmapData.h"
#include "support/EngineBoot.h"

using kestrel::KsBitmapDataPool;
using platform::BitmapData;
using platform::Ref;

namespace {

class KsBitmapDataPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::bootEngineForTests();  // the pool's statics
        KsBitmapDataPool::clear();
        KsBitmapDataPool::set_maxLength(8);
    }
    void TearDown() override {
        KsBitmapDataPool::clear();
        KsBitmapDataPool::set_maxLength(8);
    }
    // Every pooled bitmap starts filled with 0x11223344, so pixels outside a refilled area can be
    // told apart.
    static Ref<BitmapData> bitmap(int size, bool transparent = true) {
        return platform::make<BitmapData>(size, size, transparent, 0x11223344);
    }
};

// With the bound at 8, the ninth put disposes the first bitmap and keeps the other eight.
TEST_F(KsBitmapDataPoolTest, TheOldestIsDisposedWhenFull) {
    std::vector<Ref<BitmapData>> given;
    for (int i = 0; i < 9; ++i) {
        given.push_back(bitmap(4));
        KsBitmapDataPool::put(given.back());
    }
    EXPECT_TRUE(given[0]->isDisposed());
    EXPECT_FALSE(given[1]->isDisposed());
    EXPECT_EQ(KsBitmapDataPool::length, 8);
}

// The final true asks for an exact size, so neither the 16 nor the 12 pooled bitmap fits and a new
// 10-wide one comes back.
TEST_F(KsBitmapDataPoolTest, NewestLargeEnoughBitmapIsTakenAndRefilledOnlyInside) {
    Ref<BitmapData> older = bitmap(16);
    Ref<BitmapData> newer = bitmap(12);
    KsBitmapDataPool::put(older);
    KsBitmapDataPool::put(newer);
    EXPECT_EQ(KsBitmapDataPool::get(10, 10, true, std::nullopt, true)->get_width(),
              10);  // exact: new
    // The newest bitmap at least 10 x 10 is the 12 x 12 one. Only its 10 x 10 corner is refilled,
    // so (11, 11) keeps the old fill.
    Ref<BitmapData> taken = KsBitmapDataPool::get(10, 10, true, 0x7F00FF00);
    EXPECT_EQ(taken, newer);
    EXPECT_EQ(taken->getPixel32(9, 9), 0x7F00FF00);
    EXPECT_EQ(taken->getPixel32(11, 11), 0x11223344);
    EXPECT_EQ(KsBitmapDataPool::length, 1);
    EXPECT_EQ(KsBitmapDataPool::get(10, 10), older);
    EXPECT_EQ(KsBitmapDataPool::length, 0);
}

// An opaque pooled bitmap is not given out for a transparent request. The pool keeps it (length 1)
// until an opaque request takes it.
TEST_F(KsBitmapDataPoolTest, TransparencyMustMatch) {
    KsBitmapDataPool::put(bitmap(8, false));
    Ref<BitmapData> fresh = KsBitmapDataPool::get(8, 8, true);
    EXPECT_TRUE(fresh->get_transparent());
    EXPECT_EQ(fresh->getPixel32(0, 0), -1);  // new bitmaps without a colour are opaque white
    EXPECT_EQ(KsBitmapDataPool::length, 1);
    EXPECT_FALSE(KsBitmapDataPool::get(8, 8, false)->get_transparent());
}

// Eight bitmaps from 4 to 11 wide are put. Lowering the bound to 3 returns 3 and disposes the five
// oldest. Gets then take given[7], [6], [5], newest first, and a fourth get on the empty pool
// makes a new, undisposed bitmap.
TEST_F(KsBitmapDataPoolTest, LoweringTheBoundDisposesTheOldest) {
    std::vector<Ref<BitmapData>> given;
    for (int i = 0; i < 8; ++i) {
        given.push_back(bitmap(4 + i));
        KsBitmapDataPool::put(given.back());
    }
    EXPECT_EQ(KsBitmapDataPool::set_maxLength(3), 3);
    EXPECT_EQ(KsBitmapDataPool::length, 3);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(given[i]->isDisposed()) << i;
    for (int i = 0; i < 4; ++i) {
        Ref<BitmapData> taken = KsBitmapDataPool::get(1, 1);
        EXPECT_FALSE(taken->isDisposed());
        if (i < 3) {
            EXPECT_EQ(taken, given[7 - i]);
        }
    }

    // With a bound of 1, the second put disposes the first.
    KsBitmapDataPool::set_maxLength(1);
    Ref<BitmapData> first = bitmap(4), second = bitmap(4);
    KsBitmapDataPool::put(first);
    KsBitmapDataPool::put(second);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_EQ(KsBitmapDataPool::length, 1);
    EXPECT_EQ(KsBitmapDataPool::get(4, 4), second);

    // With a bound of 0, put disposes the bitmap at once and the pool stays empty.
    KsBitmapDataPool::set_maxLength(0);
    Ref<BitmapData> refused = bitmap(4);
    KsBitmapDataPool::put(refused);
    EXPECT_TRUE(refused->isDisposed());
    EXPECT_EQ(KsBitmapDataPool::length, 0);
}

}  // namespace
