/*
 * Checks the intrusive reference-counted handle Ref and the comparable Callback wrapper. Tracked
 * counts its live instances in a static shared by every test here, so each test must release all
 * it makes for the zero checks to hold. Ref tests cover counting, a constructor handing out this,
 * checked casts, identity comparison and null dereference raising NullObjectReference; Callback
 * tests cover equality of bound methods and lambdas and that a bound method holds a strong
 * reference to its object.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Callback.h"
#include "platform/runtime/Ref.h"

using platform::Callback;
using platform::Object;
using platform::Ref;

namespace {

// Counts live instances in alive and records calls to hit in hits.
struct Tracked : Object {
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    int hits = 0;
    void hit() { ++hits; }
    void other() {}
};

// A constructor that hands itself out must not be deleted when that handle goes away.
struct SelfRegistering : Tracked {
    // Not owned; points at a vector held by the test.
    std::vector<Ref<SelfRegistering>>* registry;
    explicit SelfRegistering(std::vector<Ref<SelfRegistering>>* r) : registry(r) {
        // This handle is made and dropped while the object is still being constructed; the test
        // below expects the object to survive it.
        Ref<SelfRegistering> temporary(this);
        // Stores a second handle to this in the registry, which outlives the constructor.
        registry->push_back(this);
    }
};

}  // namespace

TEST(Ref, CountsSharesAndFreesWithTheLastOne) {
    {
        Ref<Tracked> a = platform::make<Tracked>();
        // make hands back a handle holding the single reference.
        EXPECT_EQ(a->refCount(), 1);
        Ref<Tracked> b = a;
        EXPECT_EQ(a->refCount(), 2);
        EXPECT_TRUE(a == b);
        // Dropping one of two handles leaves the object alive; the other is released at scope end,
        // bringing alive back to 0.
        b.reset();
        EXPECT_EQ(Tracked::alive, 1);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Ref, ConstructorMayHandOutThis) {
    std::vector<Ref<SelfRegistering>> registry;
    Ref<SelfRegistering> made = platform::make<SelfRegistering>(&registry);
    ASSERT_EQ(registry.size(), 1u);
    // Two holders remain, the registry entry and made; the temporary in the constructor left no
    // count behind.
    EXPECT_EQ(made->refCount(), 2);
    registry.clear();
    made.reset();
    // Only after both holders are gone is the object destroyed.
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Ref, CastsAndComparesByIdentity) {
    Ref<Object> base = platform::make<Tracked>();
    // as<T>() is a checked downcast: it gives a null handle when the object is not a T, as the
    // next check shows.
    Ref<Tracked> derived = base.as<Tracked>();
    EXPECT_TRUE(derived == base);
    EXPECT_TRUE(base.as<SelfRegistering>().isNull());
    // A fresh object is a different identity even with the same type and content.
    EXPECT_FALSE(platform::make<Tracked>() == derived);
}

TEST(Ref, ReachingThroughNullRaisesTheRuntimeError) {
    Ref<Tracked> empty;
    try {
        // operator-> on a null Ref throws instead of dereferencing.
        empty->hit();
        FAIL() << "a null handle was dereferenced without an error";
    } catch (const platform::NullObjectReference& failure) {
        EXPECT_STREQ(failure.what(), "Null Object Reference");
    }
    // operator* on a null Ref throws the same way.
    EXPECT_THROW((void)(*empty).hits, platform::NullObjectReference);
    // The raw pointer stays an unchecked read, and a live handle is reached as before.
    EXPECT_EQ(empty.get(), nullptr);
    Ref<Tracked> live = platform::make<Tracked>();
    live->hit();
    (*live).hit();
    EXPECT_EQ(live->hits, 2);
}

TEST(Callback, BoundMethodsCompareByObjectAndMethod) {
    auto a = platform::make<Tracked>();
    auto b = platform::make<Tracked>();
    using Cb = Callback<void()>;
    // A Ref and a raw pointer to the same object bind equal callbacks, since equality uses the
    // object and the method pointer.
    EXPECT_TRUE(Cb::bind(a, &Tracked::hit) == Cb::bind(a.get(), &Tracked::hit));
    EXPECT_FALSE(Cb::bind(a, &Tracked::hit) == Cb::bind(b, &Tracked::hit));
    EXPECT_FALSE(Cb::bind(a, &Tracked::hit) == Cb::bind(a, &Tracked::other));
    // bindWeak takes a raw pointer and still compares equal to a strong binding of the same pair.
    EXPECT_TRUE(Cb::bindWeak(a.get(), &Tracked::hit) == Cb::bind(a, &Tracked::hit));
    Cb::bind(a, &Tracked::hit)();
    EXPECT_EQ(a->hits, 1);
}

TEST(Callback, LambdasEqualOnlyTheirCopies) {
    int calls = 0;
    // A lambda callback equals its copies only; an identical lambda written twice is a different
    // callback.
    Callback<void()> first = [&] { ++calls; };
    Callback<void()> copy = first;
    Callback<void()> twin = [&] { ++calls; };
    EXPECT_TRUE(first == copy);
    EXPECT_FALSE(first == twin);
    copy();
    EXPECT_EQ(calls, 1);
    // A default-constructed Callback is empty and compares equal to nullptr.
    EXPECT_TRUE(Callback<void()>() == nullptr);
    EXPECT_FALSE(first == Callback<void()>());
}

TEST(Callback, BoundMethodKeepsItsObjectAlive) {
    Callback<void()> cb;
    {
        auto a = platform::make<Tracked>();
        // The bound callback holds a reference, so the object outlives a.
        cb = Callback<void()>::bind(a, &Tracked::hit);
    }
    EXPECT_EQ(Tracked::alive, 1);
    // Assigning nullptr drops the callback's reference, destroying the object.
    cb = nullptr;
    EXPECT_EQ(Tracked::alive, 0);
}
