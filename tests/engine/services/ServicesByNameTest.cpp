/*
 * Checks that the timer and tween services can be driven through the reflection layer by string
 * names alone. The tests read a timer's properties, call a tween class's static factory with an
 * anonymous options record, write a property so that its setter runs, and call a manager method
 * whose name carries a generic type.
 */
#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "engine/services/KsTween.h"
#include "engine/services/util/KsTimer.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Reflect.h"

namespace {

using platform::ClassInfo;
using platform::Dynamic;
using platform::Reflect;

class ServicesByNameTest : public servicetest::ServiceTest {};

TEST_F(ServicesByNameTest, TheTrackerReadsATimerByName) {
    auto timer = platform::make<kestrel::KsTimer>(2.0, nullptr, 3);
    // A 2-second timer with 3 loops, advanced by 2.5, has finished one loop and is 0.5 into the
    // second: timeLeft 1.5, loopsLeft 2, progress 0.5 / 2 = 0.25.
    kestrel::KsTimer::manager->update(2.5);
    const Dynamic target(timer);
    struct {
        const char* name;
        double value;
    } fields[] = {{"time", 2},      {"loops", 3},        {"timeLeft", 1.5}, {"elapsedTime", 0.5},
                  {"loopsLeft", 2}, {"elapsedLoops", 1}, {"progress", 0.25}};
    for (const auto& f : fields) {
        EXPECT_EQ(Reflect::getProperty(target, f.name).toFloat(), f.value) << f.name;
    }
    EXPECT_TRUE(Reflect::getProperty(target, "active").toBool());
}

TEST_F(ServicesByNameTest, FactoriesTakeAnOptionsRecordByName) {
    const Dynamic tweenClass(ClassInfo::resolve("kestrel.tweens.KsTween"));
    const Dynamic ease =
        Reflect::getProperty(Dynamic(ClassInfo::resolve("kestrel.tweens.KsEase")), "quadIn");
    const Dynamic options =
        Dynamic::anon({{"type", kestrel::KsTween::PERSIST}, {"ease", ease}, {"startDelay", 0.5}});
    // The arguments are start 0, end 10, duration 2 and the options record, passed positionally as
    // to a script call.
    const Dynamic tween = Reflect::callMethod(tweenClass, "num", {0, 10, 2, options});
    auto num = tween.cast<kestrel::NumTween>();
    ASSERT_TRUE(num);
    EXPECT_EQ(num->type, kestrel::KsTween::PERSIST);
    EXPECT_EQ(num->startDelay, 0.5);
    // Writing `active` by name runs its setter, which carries out a pending restart.
    num->set_active(false);
    num->restart();
    Reflect::setProperty(tween, "active", true);
    EXPECT_FALSE(num->_waitingForRestart);
    // The 0.5 start delay leaves 1 of these 1.5 seconds to run, half the duration; quadIn of 0.5
    // is 0.25, so the value is 0 + 10 * 0.25 = 2.5.
    kestrel::KsTween::manager->update(1.5);
    EXPECT_DOUBLE_EQ(num->value, 2.5);
}

TEST_F(ServicesByNameTest, TheManagerAddsEachKindByItsGenericName) {
    const Dynamic manager(kestrel::KsTween::manager);
    auto tween = platform::make<kestrel::AngleTween>();
    // The method name spells out the generic type with underscores, and the call hands back the
    // very tween it was given.
    const Dynamic added =
        Reflect::callMethod(manager, "add_kestrel_tweens_misc_AngleTween", {Dynamic(tween)});
    EXPECT_EQ(added.cast<kestrel::AngleTween>(), tween);
    EXPECT_EQ(kestrel::KsTween::manager->_tweens.size(), 1u);
}

}  // namespace
