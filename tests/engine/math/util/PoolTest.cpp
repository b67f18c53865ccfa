/*
 * Tests KsPool with a Counted type that records constructions and destroy calls. put calls destroy
 * and ignores repeats and null, while get reuses the latest returned object or builds a new
 * default one. A second part tests KsDestroyUtil with small fake parent, child and bitmap types.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/util/KsDestroyUtil.h"
#include "engine/math/util/KsPool.h"

using kestrel::IKsDestroyable;
using kestrel::KsDestroyUtil;
using kestrel::KsPool;
using platform::make;
using platform::Object;
using platform::Ref;

namespace {

// created is static, so it counts constructions across all objects, while destroyed is per object.
// value 7 marks a freshly constructed object.
struct Counted : Object, IKsDestroyable {
    static inline int created = 0;
    int destroyed = 0;
    int value = 7;
    Counted() { ++created; }
    void destroy() override { ++destroyed; }
};

struct PoolTest : ::testing::Test {
    // Resets the static count so each test sees only its own constructions.
    void SetUp() override { Counted::created = 0; }
    KsPool<Counted> pool;
};

}  // namespace

TEST_F(PoolTest, GetOnEmptyPoolMakesADefaultObjectAndRecordsNothing) {
    Ref<Counted> a = pool.get();
    EXPECT_EQ(a->value, 7);
    EXPECT_EQ(Counted::created, 1);
    // The new object is handed out, not stored, so the pool stays empty.
    EXPECT_EQ(pool.get_length(), 0);
}

TEST_F(PoolTest, PutTwiceStoresOnceAndDestroysOnce) {
    Ref<Counted> a = pool.get();
    pool.put(a);
    // The repeated put neither stores a second copy nor calls destroy again, and null is ignored.
    pool.put(a);
    EXPECT_EQ(pool.get_length(), 1);
    EXPECT_EQ(a->destroyed, 1);
    pool.put(nullptr);
    EXPECT_EQ(pool.get_length(), 1);
}

TEST_F(PoolTest, StaleEntryDoesNotBlockARepeatedReturn) {
    Ref<Counted> a = pool.get();
    pool.put(a);
    // Taking the object out clears its membership, so putting it back counts as a new return and
    // destroys it a second time.
    EXPECT_EQ(pool.get(), a);
    EXPECT_EQ(pool.get_length(), 0);
    pool.put(a);
    EXPECT_EQ(pool.get_length(), 1);
    EXPECT_EQ(a->destroyed, 2);
}

TEST_F(PoolTest, GetReturnsTheMostRecentlyReturnedFirst) {
    Ref<Counted> a = make<Counted>(), b = make<Counted>();
    pool.put(a);
    pool.put(b);
    EXPECT_EQ(pool.get(), b);
    EXPECT_EQ(pool.get(), a);
}

TEST_F(PoolTest, PreAllocateFillsWithoutDestroying) {
    // preAllocate builds objects straight into the pool without calling destroy, and a negative
    // count adds nothing.
    pool.preAllocate(3);
    pool.preAllocate(-2);
    EXPECT_EQ(pool.get_length(), 3);
    EXPECT_EQ(Counted::created, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pool.get()->destroyed, 0);
    EXPECT_EQ(Counted::created, 3);
}

// What bounds a pool over a long run: it never holds more free objects than were out of it at
// once, so rounds that take and give back the same amounts (state after state) make nothing new.
TEST_F(PoolTest, RoundsOfTakingAndGivingBackKeepThePoolAtTheLargestRound) {
    const std::vector<int> rounds = {50, 200, 120, 200, 80, 199, 200};
    for (int taken : rounds) {
        std::vector<Ref<Counted>> out;
        for (int i = 0; i < taken; ++i) out.push_back(pool.get());
        for (const auto& object : out) pool.put(object);
    }
    // The largest round takes 200 at once, so 200 objects are built in total, and all of them end
    // up free.
    EXPECT_EQ(Counted::created, 200);
    EXPECT_EQ(pool.get_length(), 200);
}

TEST_F(PoolTest, ClearHandsBackTheFreeObjects) {
    Ref<Counted> a = make<Counted>();
    pool.put(a);
    // clear hands the free objects to the caller, and a later get builds a new one.
    auto old = pool.clear();
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0], a);
    EXPECT_EQ(pool.get_length(), 0);
    EXPECT_NE(pool.get(), a);
}

namespace {
struct FakeChild : Object {};
struct FakeParent : Object {
    std::vector<Ref<FakeChild>> children;
    int removals = 0;
    bool contains(const Ref<FakeChild>& c) const {
        return std::find(children.begin(), children.end(), c) != children.end();
    }
    void removeChild(const Ref<FakeChild>& c) {
        ++removals;
        children.erase(std::find(children.begin(), children.end(), c));
    }
};
struct FakeBitmap : Object {
    int disposed = 0;
    void dispose() { ++disposed; }
};
}  // namespace

TEST(DestroyUtil, DestroyArrayDestroysWhatItCanAndEmptiesTheArray) {
    Ref<Counted> counted = make<Counted>();
    std::vector<Ref<Object>> items{counted, nullptr, make<FakeChild>()};
    // destroyArray calls destroy on the destroyable elements, skips null and other objects,
    // empties the array, and returns null. A null pointer also gives null.
    EXPECT_EQ(KsDestroyUtil::destroyArray(items), nullptr);
    EXPECT_EQ(counted->destroyed, 1);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(KsDestroyUtil::destroyArray(static_cast<std::vector<Ref<Object>>*>(nullptr)),
              nullptr);
}

TEST(DestroyUtil, RuntimeArraysAreEmptiedInPlace) {
    Ref<Counted> counted = make<Counted>();
    platform::Array<Ref<Counted>> items{counted, counted};
    // An object listed twice is destroyed twice, and the runtime array is emptied in place.
    KsDestroyUtil::destroyArray(items);
    EXPECT_EQ(counted->destroyed, 2);
    EXPECT_EQ(items.length(), 0);
}

TEST(DestroyUtil, ReleasesAndClearsAFieldInOneStatement) {
    Ref<Counted> field = make<Counted>();
    Ref<Counted> keep = field;
    // destroy returns null, so one assignment both releases and clears the field; dispose does the
    // same for objects that have dispose.
    field = KsDestroyUtil::destroy(field);
    EXPECT_TRUE(field.isNull());
    EXPECT_EQ(keep->destroyed, 1);
    field = KsDestroyUtil::destroy(field);  // null is ignored

    Ref<FakeBitmap> bitmap = make<FakeBitmap>();
    Ref<FakeBitmap> held = bitmap;
    bitmap = KsDestroyUtil::dispose(bitmap);
    EXPECT_EQ(held->disposed, 1);
}

TEST(DestroyUtil, RemoveChildOnlyTakesOffAChildThatIsThere) {
    Ref<FakeParent> parent = make<FakeParent>();
    Ref<FakeChild> on = make<FakeChild>(), off = make<FakeChild>();
    parent->children.push_back(on);
    // removeChild checks contains first, so a child that is not present causes no removal, and a
    // null parent is ignored.
    KsDestroyUtil::removeChild(parent, off);
    EXPECT_EQ(parent->removals, 0);
    KsDestroyUtil::removeChild(parent, on);
    EXPECT_TRUE(parent->children.empty());
    KsDestroyUtil::removeChild(Ref<FakeParent>(), on);
}
