/*
 * Covers small record types and static helpers: KsRange and KsBounds with a defaulted second
 * value, KsRangeBounds and KsPointRangeBounds with their nested defaults and pool use, KsSort
 * comparisons, and KsArrayUtil operations that change arrays in place. FakeSprite supplies
 * positioned objects for the sort.
 */
#include <gtest/gtest.h>

#include "engine/math/helpers/KsBounds.h"
#include "engine/math/helpers/KsPointRangeBounds.h"
#include "engine/math/helpers/KsRange.h"
#include "engine/math/helpers/KsRangeBounds.h"
#include "engine/math/util/KsArrayUtil.h"
#include "engine/math/util/KsSort.h"
#include "tests/engine/math/FakeSprite.h"

using kestrel::KsArrayUtil;
using kestrel::KsBounds;
using kestrel::KsPoint;
using kestrel::KsPointRangeBounds;
using kestrel::KsRange;
using kestrel::KsRangeBounds;
using kestrel::KsSort;
using platform::make;
using platform::Ref;

TEST(Records, RangesAndBoundsDefaultTheirSecondValue) {
    // A single argument fills both start and end, and a new range starts inactive. set with one
    // value also copies it to end.
    auto range = make<KsRange<double>>(3);
    EXPECT_EQ(range->start, 3);
    EXPECT_EQ(range->end, 3);
    EXPECT_FALSE(range->active);
    range->set(5);
    EXPECT_EQ(range->end, 5);
    auto bounds = make<KsBounds<double>>(1, 2);
    EXPECT_EQ(bounds->max, 2);
    EXPECT_EQ(range->toString(), "(start: 5 | end: 5)");
    EXPECT_TRUE(range->equals(make<KsRange<double>>(5, 5)));

    auto a = make<KsRange<Ref<KsPoint>>>(make<KsPoint>(1, 1));
    auto b = make<KsRange<Ref<KsPoint>>>(make<KsPoint>(1, 1));
    EXPECT_FALSE(a->equals(b));  // objects compare by identity
}

TEST(Records, RangeBoundsConstructorAndSetDifferOnAMissingEndMaximum) {
    struct Case {
        std::optional<double> startMax, endMin;
        double startMin, startMaxOut, endMinOut, endMaxOut;
    } cases[] = {
        {std::nullopt, std::nullopt, 1, 1, 1, 1},
        {2, 3, 1, 2, 3, 2},
        {2, std::nullopt, 1, 2, 1, 2},
    };
    // A missing start maximum or end minimum falls back to the start minimum. The constructor's
    // end maximum is the start maximum, so (1, 2, 3) gives end.max 2.
    for (const Case& c : cases) {
        auto rb = make<KsRangeBounds<double>>(c.startMin, c.startMax, c.endMin);
        EXPECT_EQ(rb->start->min, c.startMin);
        EXPECT_EQ(rb->start->max, c.startMaxOut);
        EXPECT_EQ(rb->end->min, c.endMinOut);
        EXPECT_EQ(rb->end->max, c.endMaxOut);
        EXPECT_FALSE(rb->active);
    }
    auto rb = make<KsRangeBounds<double>>(1, 2, 3);
    // set fills end.max from the end minimum instead, so the same (1, 2, 3) now gives 3.
    rb->set(1, 2, 3);
    EXPECT_EQ(rb->end->max, 3);
    EXPECT_EQ(rb->toString(), "(start.min: 1 | start.max: 2 | end.min: 3 | end.max: 3)");
}

TEST(Records, PointRangeBoundsFillAndGiveBackTheirPoints) {
    // One value fills x and y of all four points; two values give each point (x, y).
    auto all = make<KsPointRangeBounds>(5);
    EXPECT_EQ(all->end->max->x, 5);
    EXPECT_EQ(all->end->max->y, 5);
    auto pair = make<KsPointRangeBounds>(1, 2);
    for (auto& p : {pair->start->min, pair->start->max, pair->end->min, pair->end->max}) {
        EXPECT_EQ(p->x, 1);
        EXPECT_EQ(p->y, 2);
    }
    // equals compares the points within epsilon, so a 5e-8 difference in x still matches.
    auto close = make<KsPointRangeBounds>(1 + 5e-8, 2);
    EXPECT_TRUE(pair->equals(close));

    // destroy puts every point back in the KsPoint pool and nulls the fields, so the test keeps
    // its own reference to check one.
    Ref<KsPoint> held = pair->start->min;
    pair->destroy();
    EXPECT_TRUE(held->_inPool);
    EXPECT_EQ(pair->start->min, nullptr);
    EXPECT_EQ(pair->end->max, nullptr);
    all->destroy();
    close->destroy();
}

TEST(Sort, ComparisonsFollowTheOrder) {
    auto a = testsupport::FakeSprite::at(0, 10);
    auto b = testsupport::FakeSprite::at(0, 20);
    // Under ASCENDING, a smaller first y gives -1, a larger one gives 1, and equal ones give 0.
    EXPECT_EQ(KsSort::byY(KsSort::ASCENDING, a, b), -1);
    EXPECT_EQ(KsSort::byY(KsSort::ASCENDING, b, a), 1);
    EXPECT_EQ(KsSort::byY(KsSort::ASCENDING, a, a), 0);
    // With order 1, the values 2 then 5 give 1, the opposite sign to the -1 that ascending gives
    // for a smaller first value.
    EXPECT_EQ(KsSort::byValues(1, 3, 3), 0);
    EXPECT_EQ(KsSort::byValues(1, 2, 5), 1);
}

TEST(ArrayUtil, InPlaceOperations) {
    std::vector<int> numbers{1, 2, 3, 4};
    // A length above the size and a negative length both leave the four elements; a smaller length
    // truncates, here from 4 to 2.
    KsArrayUtil::setLength(numbers, 6);
    KsArrayUtil::setLength(numbers, -1);
    EXPECT_EQ(numbers.size(), 4u);
    KsArrayUtil::setLength(numbers, 2);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2}));

    platform::Array<char> letters{'a', 'b', 'c', 'd'};
    // fastSplice moves the last element into the removed slot instead of shifting, so a, b, c, d
    // becomes a, d, c. A value not present changes nothing.
    KsArrayUtil::fastSplice(letters, 'b');
    EXPECT_EQ(letters.items(), (std::vector<char>{'a', 'd', 'c'}));
    KsArrayUtil::fastSplice(letters, 'z');
    EXPECT_EQ(letters.length(), 3);
    // Index 2 is the last slot, so swapAndPop simply drops c.
    KsArrayUtil::swapAndPop(letters, 2);
    EXPECT_EQ(letters.items(), (std::vector<char>{'a', 'd'}));

    // Empty rows add nothing to the flattened result, and clearArray accepts a null pointer.
    EXPECT_EQ(KsArrayUtil::flatten2DArray<int>({{1, 2}, {}, {3}}), (std::vector<int>{1, 2, 3}));
    KsArrayUtil::clearArray(static_cast<std::vector<int>*>(nullptr));
}

TEST(ArrayUtil, RecursiveClearEmptiesNestedArrays) {
    platform::Dynamic inner = platform::Dynamic::array({1, 2});
    std::vector<platform::Dynamic> outer{inner, 3};
    // Without the recursive flag only the outer vector empties. inner and the stored element refer
    // to the same array, so the recursive clear below empties inner as well.
    KsArrayUtil::clearArray(outer);
    EXPECT_TRUE(outer.empty());
    EXPECT_EQ(inner.length(), 2);

    std::vector<platform::Dynamic> again{inner, 3};
    KsArrayUtil::clearArray(again, true);
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(inner.length(), 0);
}
