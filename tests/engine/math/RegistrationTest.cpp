/*
 * Checks the runtime registration made by registerMathClasses: classes, pools, properties,
 * methods, statics and signals must be found and used by name through ClassInfo and Reflect.
 * Dynamic wraps instances, class objects and plain values, so the same calls reach both members
 * and statics. Writes by name go through the C++ setters, so callbacks and derived fields react as
 * they do for direct calls.
 */
#include <gtest/gtest.h>

#include "engine/math/KsCallbackPoint.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRandom.h"
#include "engine/math/KsRect.h"
#include "engine/math/KsVector.h"
#include "engine/math/MathClasses.h"
#include "engine/math/helpers/KsPointRangeBounds.h"
#include "engine/math/helpers/KsRange.h"
#include "engine/math/util/KsSignal0.h"
#include "engine/math/util/KsStringUtil.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Reflect.h"

using kestrel::KsCallbackPoint;
using kestrel::KsPoint;
using kestrel::KsRect;
using kestrel::KsVector;
using platform::ClassInfo;
using platform::Dynamic;
using platform::Reflect;
using platform::Ref;

namespace {
struct RegistrationTest : ::testing::Test {
    // If KsPoint already resolves, registration has already happened and is not repeated.
    static void SetUpTestSuite() {
        if (!ClassInfo::resolve("kestrel.math.KsPoint")) kestrel::registerMathClasses();
    }
};
}  // namespace

TEST_F(RegistrationTest, ClassesAndPoolsAreKnownByName) {
    // Pool classes are named KsPool_ followed by the pooled class's dotted name, with dots turned
    // into underscores.
    for (const char* name :
         {"kestrel.math.KsPoint", "kestrel.math.KsVector", "kestrel.math.KsRect",
          "kestrel.math.KsMatrix", "kestrel.math.KsRandom", "kestrel.math.KsCallbackPoint",
          "kestrel.util.LabelValuePair", "kestrel.util.helpers.KsPointRangeBounds",
          "kestrel.util.KsPool_kestrel_math_KsPoint", "kestrel.util.KsPool_kestrel_math_KsVector",
          "kestrel.util.KsPool_kestrel_math_KsRect",
          "kestrel.util.KsPool_kestrel_util_LabelValuePair"}) {
        EXPECT_NE(ClassInfo::resolve(name), nullptr) << name;
    }
    // The arguments go to the constructor: one value sets x to 3, and y keeps its default of 0.
    Ref<platform::Object> made = ClassInfo::resolve("kestrel.math.KsPoint")->createInstance({3});
    auto point = made.as<KsPoint>();
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x, 3);
    EXPECT_EQ(point->y, 0);
}

TEST_F(RegistrationTest, WritesByNameGoThroughTheSetters) {
    int calls = 0;
    auto point = platform::make<KsCallbackPoint>(
        KsCallbackPoint::Listener([&](const Ref<KsPoint>&) { ++calls; }));
    Dynamic target(point);
    // A write by name calls set_x, so the listener fires exactly once.
    EXPECT_TRUE(Reflect::setProperty(target, "x", 4.5));
    EXPECT_EQ(point->x, 4.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Reflect::getProperty(target, "x").toFloat(), 4.5);

    auto vector = platform::make<KsVector>(3, 4);
    // length is derived: (3, 4) reads 5, and writing 10 rescales the vector to (6, 8).
    EXPECT_EQ(Reflect::getProperty(Dynamic(vector), "length").toFloat(), 5);
    Reflect::setProperty(Dynamic(vector), "length", 10);
    EXPECT_NEAR(vector->x, 6, 1e-12);

    auto rect = platform::make<KsRect>(0, 0, 10, 10);
    // Setting left keeps the right edge at 10, so width becomes 8.
    Reflect::setProperty(Dynamic(rect), "left", 2);
    EXPECT_EQ(rect->width, 8);
}

TEST_F(RegistrationTest, RegisteredClassesCompareByTheirDottedNames) {
    const ClassInfo* pointClass = ClassInfo::resolve("kestrel.math.KsPoint");
    // A point instance and the point's ClassInfo share a dotted name; a vector's name differs.
    EXPECT_TRUE(kestrel::KsStringUtil::sameClassName(Dynamic(platform::make<KsPoint>()),
                                                     Dynamic(pointClass), false));
    EXPECT_FALSE(kestrel::KsStringUtil::sameClassName(Dynamic(platform::make<KsVector>()),
                                                      Dynamic(pointClass)));
}

TEST_F(RegistrationTest, MethodsAndStaticsAreCallableByName) {
    auto point = platform::make<KsPoint>(1, 1);
    // add with one argument adds it to x only, so (1, 1) becomes (3, 1), and it returns the
    // receiver.
    Dynamic same = Reflect::callMethod(Dynamic(point), "add", {Dynamic(2)});
    EXPECT_EQ(point->x, 3);
    EXPECT_EQ(point->y, 1);
    EXPECT_EQ(same.as<KsPoint>(), point);

    Dynamic pool =
        Reflect::getProperty(Dynamic(ClassInfo::resolve("kestrel.math.KsPoint")), "_pool");
    EXPECT_EQ(Reflect::getProperty(pool, "length").toInt(), KsPoint::_pool().get_length());

    auto random = platform::make<kestrel::KsRandom>(1);
    // The C++ int_ is registered as int. With seed 1 the first draw is 48271, and equal bounds 4,
    // 4 return 4.
    EXPECT_EQ(Reflect::callMethod(Dynamic(random), "int", {}).toInt(), 48271);
    EXPECT_EQ(Reflect::callMethod(Dynamic(random), "int", {Dynamic(4), Dynamic(4)}).toInt(), 4);
}

TEST_F(RegistrationTest, StaticFunctionsAreCallableByName) {
    auto call = [](const char* cls, const char* name, std::vector<Dynamic> args) {
        return Reflect::callMethod(Dynamic(ClassInfo::resolve(cls)), name, args);
    };
    EXPECT_EQ(call("kestrel.math.KsMath", "roundDecimal", {1.2345, 2}).toFloat(), 1.23);
    // The null lower bound leaves only the upper bound 3 to clamp 5.
    EXPECT_EQ(call("kestrel.math.KsMath", "bound", {5, Dynamic(), 3}).toFloat(), 3);
    EXPECT_EQ(call("kestrel.math.KsAngle", "wrapAngle", {181}).toFloat(), -180);
    EXPECT_EQ(call("kestrel.util.KsStringUtil", "formatMoney", {1000}).toString(), "1,000.00");
    EXPECT_TRUE(call("kestrel.util.KsStringUtil", "toIntArray", {""}).isNull());
    EXPECT_EQ(call("kestrel.util.KsSort", "byValues", {1, 2, 5}).toInt(), 1);
    EXPECT_EQ(Reflect::getProperty(Dynamic(ClassInfo::resolve("kestrel.util.KsSort")), "ASCENDING")
                  .toInt(),
              -1);

    Dynamic numbers = Dynamic::array({1, 2, 3, 4});
    // Template helpers are registered with a type suffix such as _Int, and setLength_Int shrinks
    // the Dynamic array in place.
    call("kestrel.util.KsArrayUtil", "setLength_Int", {numbers, 2});
    EXPECT_EQ(numbers.length(), 2);
    Dynamic nested =
        Dynamic::array({Dynamic::array({1, 2}), Dynamic::array({}), Dynamic::array({3})});
    EXPECT_EQ(call("kestrel.util.KsArrayUtil", "flatten2DArray_Int", {nested}).toString(),
              "[1,2,3]");
}

TEST_F(RegistrationTest, SignalsAreReachableByName) {
    auto signal = platform::make<kestrel::KsSignal0>();
    int calls = 0;
    platform::Callback<void()> listener = [&] { ++calls; };
    Dynamic target(signal);
    // addOnce stores a handler flagged dispatchOnce, so the second dispatch no longer calls it.
    Reflect::callMethod(target, "addOnce",
                        {Dynamic(platform::DynamicFunction([&](const std::vector<Dynamic>&) {
                            listener();
                            return Dynamic();
                        }))});
    Dynamic handlers = Reflect::getProperty(target, "_handlers");
    ASSERT_EQ(handlers.length(), 1);
    EXPECT_TRUE(Reflect::getProperty(handlers.at(0), "dispatchOnce").toBool());
    Reflect::getProperty(target, "dispatch").call();
    Reflect::getProperty(target, "dispatch").call();
    EXPECT_EQ(calls, 1);
}

TEST_F(RegistrationTest, RangeRecordsAreWritableByName) {
    auto range = platform::make<kestrel::KsRange<double>>(1);
    Dynamic target(range);
    EXPECT_TRUE(Reflect::setProperty(target, "start", 2.5));
    EXPECT_TRUE(Reflect::setProperty(target, "active", true));
    EXPECT_EQ(range->start, 2.5);
    EXPECT_TRUE(range->active);
    // Range bounds are registered per element type, here under the _Int suffix.
    EXPECT_NE(ClassInfo::resolve("kestrel.util.helpers.KsRangeBounds_Int"), nullptr);

    auto bounds = platform::make<kestrel::KsPointRangeBounds>(1, 2);
    // Nested records are reached one property at a time: start, then min, then y.
    Dynamic startMin = Reflect::getProperty(Reflect::getProperty(Dynamic(bounds), "start"), "min");
    EXPECT_EQ(Reflect::getProperty(startMin, "y").toFloat(), 2);
    bounds->destroy();
}
