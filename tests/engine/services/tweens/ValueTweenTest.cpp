/*
 * Checks the value tweens: VarTween writing named numeric fields of an object, NumTween handing a
 * value to a callback, AngleTween turning between two angles and ColorTween blending each channel.
 * run feeds each step to the tween manager in order. failureOf runs an action and returns the
 * message of the platform::Error it throws, or the text "no failure" when nothing is thrown, so a
 * missing error shows up as a mismatched message.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../ServiceTestSupport.h"
#include "engine/core/KsObject.h"
#include "engine/services/KsEase.h"
#include "engine/services/KsTween.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Error.h"

namespace {

using kestrel::KsTween;
using kestrel::TweenOptions;
using platform::Dynamic;
using platform::Ref;

class ValueTweenTest : public servicetest::ServiceTest {
protected:
    static void run(const std::vector<double>& steps) {
        for (double step : steps) KsTween::manager->update(step);
    }
    static std::string failureOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const platform::Error& e) {
            return e.what();
        }
        return "no failure";
    }
};

TEST_F(ValueTweenTest, VarTweenWritesFieldsByNameAndEndsExactly) {
    auto object = platform::create<kestrel::KsObject>(10.0, 0.0, 8.0, 8.0);
    KsTween::tween(object, Dynamic::anon({{"x", 0.0}, {"y", 50}}), 3,
                   TweenOptions{.ease = kestrel::KsEase::quadOut});
    run({1});
    // After 1 s of 3 the progress is 1/3; x goes from 10 toward 0, so it is 10 plus the eased
    // fraction of the -10 change.
    EXPECT_DOUBLE_EQ(object->x, 10 - 10 * kestrel::KsEase::quadOut(1.0 / 3));
    EXPECT_DOUBLE_EQ(object->y, 50 * kestrel::KsEase::quadOut(1.0 / 3));
    run({1, 1});
    // Exact equality: the final update writes the targets themselves, with no rounding left over.
    EXPECT_EQ(object->x, 0);
    EXPECT_EQ(object->y, 50);
}

TEST_F(ValueTweenTest, VarTweenRefusesWhatItCannotTween) {
    auto object = platform::create<kestrel::KsObject>(0.0, 0.0, 8.0, 8.0);
    const Dynamic text = Dynamic::anon({{"name", "ship"}});
    struct {
        const char* name;
        std::function<void()> action;
        std::string message;
    } cases[] = {
        {"null target",
         [] {
             KsTween::tween(Dynamic(), Dynamic::anon({{"x", 1}}));
         },
         "Cannot tween variables of an object that is null."},
        {"null values", [&] { KsTween::tween(object, Dynamic()); },
         "Cannot tween null properties."},
        {"missing field",
         [&] {
             // The first two cases throw while the tween is being made; the rest throw only on the
             // first update, when the target's fields are read, hence the run inside each lambda.
             KsTween::tween(object, Dynamic::anon({{"speedy", 1}}));
             run({0.1});
         },
         "The Object does not have the property \"speedy\""},
        {"text field",
         [&] {
             KsTween::tween(text, Dynamic::anon({{"name", 1}}));
             run({0.1});
         },
         "The property \"name\" is not numeric."},
        {"values not a record",
         [&] {
             KsTween::tween(object, Dynamic(5));
             run({0.1});
         },
         "Unsupported properties container - use an object containing key/value pairs."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf(c.action), c.message) << c.name;
        // Clearing after each case keeps a refused tween from throwing again during the next
        // case's update.
        KsTween::manager->clear();
    }
}

TEST_F(ValueTweenTest, VarTweenReadsItsStartOneUpdateAfterTheDelay) {
    auto object = platform::create<kestrel::KsObject>(0.0, 0.0, 8.0, 8.0);
    KsTween::tween(object, Dynamic::anon({{"x", 100}}), 1, TweenOptions{.startDelay = 1});
    run({1.5});
    // The update that ends the delay does not move x: the start value is read on the next update,
    // after x has been set to 50.
    EXPECT_EQ(object->x, 0);
    object->set_x(50);
    run({0.25});
    // The 0.5 s of the first step past the delay still counts, so 0.5 + 0.25 = 0.75 of the 1 s
    // duration has run: 50 + (100 - 50) · 0.75 = 87.5.
    EXPECT_DOUBLE_EQ(object->x, 50 + 50 * 0.75);
}

TEST_F(ValueTweenTest, VarTweenWholePassInTheDelayCrossingUpdateStillLandsAtTheEnd) {
    auto object = platform::create<kestrel::KsObject>(0.0, 0.0, 8.0, 8.0);
    KsTween::tween(object, Dynamic::anon({{"x", 100}, {"y", -4}}), 0.5,
                   TweenOptions{.startDelay = 1});
    // One 2 s update covers the 1 s delay and the whole 0.5 s duration, and both fields still end
    // on their targets.
    run({2});
    EXPECT_EQ(object->x, 100);
    EXPECT_EQ(object->y, -4);
}

TEST_F(ValueTweenTest, NumTweenHandsOverTheValueOnEveryUpdateDelayIncluded) {
    std::vector<double> seen;
    KsTween::num(1, 0, 2, TweenOptions{.startDelay = 1}, [&](double v) { seen.push_back(v); });
    run({0.5, 0.5, 1, 1});
    // The 1 → 0 tween over 2 s with a 1 s delay reports 1 during both delay updates, then 0.5
    // after 1 s of running and 0 at the end.
    EXPECT_EQ(seen, (std::vector<double>{1, 1, 0.5, 0}));
}

TEST_F(ValueTweenTest, AngleTweenTurnsTheShorterWayAndLandsOnTarget) {
    struct {
        double from, to, range, half, end;
    } cases[] = {
        {350, 10, 20, 0, 10},
        {10, 350, -20, 0, 350},
        {0, 720, 360, 180, 0},
        {0, 180, 180, 90, 180},
        {10, -170.5, -180.5, 279.75, 189.5},
        {0, 181, 181, 90.5, 181},
    };
    // From 350 to 10 the range is +20 and halfway is 360, shown as 0; from 10 to -170.5 the range
    // is -180.5, halfway is 10 - 90.25 = -80.25, shown as 279.75, and the end -170.5 is shown as
    // 189.5.
    for (const auto& c : cases) {
        // With a null target the angle is read from the tween itself.
        auto tween = KsTween::angle(nullptr, c.from, c.to, 2);
        EXPECT_DOUBLE_EQ(tween->_range, c.range) << c.from << " -> " << c.to;
        run({1});
        EXPECT_DOUBLE_EQ(tween->angle, c.half) << c.from << " -> " << c.to;
        run({1});
        EXPECT_DOUBLE_EQ(tween->angle, c.end) << c.from << " -> " << c.to;
    }
}

TEST_F(ValueTweenTest, ColorTweenTruncatesEachChannel) {
    struct {
        int from, to;
        unsigned half;
    } cases[] = {
        {static_cast<int>(0xFF000000u), -1, 0xFF7F7F7Fu},
        {0, static_cast<int>(0xFF0000FFu), 0x7F00007Fu},
        {static_cast<int>(0x80FF2000u), static_cast<int>(0x80002001u), 0x807F2000u},
    };
    for (const auto& c : cases) {
        auto tween = KsTween::color(nullptr, 2, c.from, c.to);
        // Halfway, a channel going from 0x00 to 0xFF is 127.5, truncated to 0x7F; in the last case
        // the low channel going from 0x00 to 0x01 is 0.5, truncated to 0, and the channels equal
        // at both ends stay as they are.
        run({1});
        // Casting through int to unsigned compares the full 32-bit pattern, alpha included.
        EXPECT_EQ(static_cast<unsigned>(static_cast<int>(tween->color)), c.half);
        run({1});
        EXPECT_EQ(static_cast<int>(tween->color), c.to);
    }
}

}  // namespace
