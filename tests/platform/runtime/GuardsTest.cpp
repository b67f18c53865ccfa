/*
 * Checks that ScopedFlag sets a bool for the life of a scope and puts back the value it held
 * before, on normal exit, on an exception and in nested scopes. It also checks that KS_ASSERT
 * aborts with a message naming the failed condition in builds without NDEBUG and does not evaluate
 * its condition at all when NDEBUG is set.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/runtime/Assert.h"
#include "platform/runtime/ScopedFlag.h"

using platform::ScopedFlag;

TEST(ScopedFlag, HoldsTheValueForTheScopeAndPutsBackThePreviousOne) {
    const struct {
        bool before;
        bool inside;
    } cases[] = {{false, true}, {true, false}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        bool flag = c.before;
        {
            ScopedFlag scoped(flag, c.inside);
            EXPECT_EQ(flag, c.inside);
        }
        EXPECT_EQ(flag, c.before) << c.before << " -> " << c.inside;
    }
}

TEST(ScopedFlag, RestoresWhenAnExceptionLeavesTheScope) {
    bool flag = false;
    EXPECT_THROW(
        {
            ScopedFlag scoped(flag);
            EXPECT_TRUE(flag);
            throw std::runtime_error("leaving");
        },
        std::runtime_error);
    EXPECT_FALSE(flag);
}

TEST(ScopedFlag, NestedScopesUnwindInOrder) {
    bool flag = false;
    {
        ScopedFlag outer(flag);
        {
            ScopedFlag inner(flag, false);
            EXPECT_FALSE(flag);
        }
        // The inner scope gives back the outer scope's value, not the value before both.
        EXPECT_TRUE(flag);
    }
    EXPECT_FALSE(flag);
}

#ifndef NDEBUG
// This death test is built only without NDEBUG, because KS_ASSERT does nothing under NDEBUG.
TEST(KsAssertDeathTest, AFalseConditionAbortsNamingTheCheck) {
    const int used = 3;
    EXPECT_DEATH(KS_ASSERT(used < 2), "internal check failed: used < 2");
}
#endif

TEST(KsAssert, ATrueConditionIsEvaluatedOnceAndGoesOn) {
    int evaluations = 0;
    // The increment counts how many times the condition is evaluated.
    KS_ASSERT(++evaluations == 1);
#ifdef NDEBUG
    EXPECT_EQ(evaluations, 0);  // compiled away
#else
    EXPECT_EQ(evaluations, 1);
#endif
}
