/*
 * Exercises KsSound on the SoundFixture, whose newSound, sound front end and advance helper drive
 * a mixer stepped by hand instead of by real time. Each test loads an in-memory sound, plays it,
 * moves the mixer or calls update, then reads volume, applied transform, pan, position, amplitude
 * and existence. Completion callbacks arrive only through the mixer's dispatch. Fades need the
 * tween manager that the KsSoundFadeTest fixture installs and steps at 1/60 s.
 */
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/KsObject.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/services/KsTween.h"
#include "engine/services/KsTweenManager.h"
#include "engine/system/KsSound.h"
#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Reflect.h"
#include "platform/system/Assets.h"
#include "SoundTestSupport.h"

namespace {

using kestrel::KsSound;
using platform::Dynamic;
using platform::Ref;
using soundtest::makeSound;

using KsSoundTest = soundtest::SoundFixture;

// Own volume is clamped to 0..1, though set_volume returns the raw argument. The applied transform
// volume is master times own, zeroed when muted: 0.5 * 0.5 = 0.25. Muting takes effect only after
// updateTransform.
TEST_F(KsSoundTest, AppliedVolumeMultipliesMasterOwnAndMute) {
    auto s = newSound();
    s->loadEmbedded(makeSound());
    sound->set_volume(0.5);
    EXPECT_DOUBLE_EQ(s->set_volume(1.7), 1.7);
    EXPECT_DOUBLE_EQ(s->get_volume(), 1.0);
    s->set_volume(0.5);
    EXPECT_DOUBLE_EQ(s->_transform->get_volume(), 0.25);
    sound->muted = true;
    s->updateTransform();
    EXPECT_DOUBLE_EQ(s->_transform->get_volume(), 0.0);
    s->set_volume(-0.2);
    EXPECT_DOUBLE_EQ(s->get_volume(), 0.0);
}

// A plain second play keeps the running channel, while play(true) replaces it and rewinds the
// position to 0.
TEST_F(KsSoundTest, PlayTwiceKeepsTheChannelAndForceRestarts) {
    auto s = newSound();
    EXPECT_FALSE(s->exists);
    s->play();  // not loaded: nothing
    EXPECT_FALSE(s->get_playing());

    s->loadEmbedded(makeSound());
    s->play();
    Ref<platform::SoundChannel> channel = s->_channel;
    ASSERT_TRUE(channel);
    EXPECT_TRUE(s->active);
    s->play();
    EXPECT_EQ(s->_channel, channel);
    s->play(true);
    EXPECT_NE(s->_channel, channel);
    EXPECT_DOUBLE_EQ(s->time, 0);
}

TEST_F(KsSoundTest, PauseKeepsThePositionAndStopWithAutoDestroyResets) {
    auto s = newSound();
    // The second argument is looping and the third auto-destroy, as the later expectations show.
    // After 500 ms of mixer time, pause keeps a position near 500 that play resumes from. stop
    // then frees the sound, putting volume back to 1 and looping off.
    s->loadEmbedded(makeSound(2000), true, true);
    s->play();
    platform::Mixer::instance().advance(500);
    s->pause();
    EXPECT_NEAR(s->time, 500, 30);
    EXPECT_FALSE(s->active);
    EXPECT_TRUE(s->_paused);
    s->play();
    EXPECT_TRUE(s->get_playing());
    EXPECT_NEAR(s->time, 500, 30);

    s->set_volume(0.3);
    s->stop();
    EXPECT_FALSE(s->exists);
    EXPECT_DOUBLE_EQ(s->get_volume(), 1.0);
    EXPECT_FALSE(s->looped);
}

TEST_F(KsSoundTest, ProximityScalesVolumeAndPan) {
    auto target = platform::make<kestrel::KsObject>();
    target->x = 100;
    target->y = 0;
    auto s = newSound();
    s->loadEmbedded(makeSound());
    // Target at x 100, sound at 50, radius 100: distance 50 gives a factor of 1 - 50/100 = 0.5,
    // and the sound sits left of the target, giving a pan of (50 - 100) / 100 = -0.5. Moving to
    // -50 puts it 150 away, outside the radius, so both volume and amplitude drop to 0.
    s->proximity(50, 0, target, 100, true);
    s->play();
    s->update(0.016);
    EXPECT_DOUBLE_EQ(s->_volumeAdjust, 0.5);
    EXPECT_DOUBLE_EQ(s->get_pan(), -0.5);
    s->setPosition(-50, 0);
    s->update(0.016);
    EXPECT_DOUBLE_EQ(s->_transform->get_volume(), 0.0);
    EXPECT_DOUBLE_EQ(s->amplitude, 0.0);
}

TEST_F(KsSoundTest, TheEndCallsBackAndAutoDestroyFreesTheSound) {
    int completions = 0;
    auto s = newSound();
    s->loadEmbedded(makeSound(100), false, true, [&] { ++completions; });
    s->play();
    // Advancing past the 100 ms end is not enough; the completion callback runs only when the
    // mixer dispatches completions, exactly once, and auto-destroy then frees the sound.
    platform::Mixer::instance().advance(200);
    platform::Mixer::instance().dispatchCompletions();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s->exists);
    EXPECT_FALSE(s->get_playing());
}

TEST_F(KsSoundTest, ALoopResumedLaterEndsOnceThenRepeatsFromTheStart) {
    int completions = 0;
    auto s = newSound();
    s->loadEmbedded(makeSound(200), true, false, [&] { ++completions; });
    s->play();
    // A run resumed at 100 ms plays to its end once, giving one completion, and restarts at 0.
    // From then on the platform repeats it without further completions, and update keeps the
    // position inside the 200 ms length.
    advance(100);
    s->pause();
    s->play();
    EXPECT_NEAR(s->time, 100, 5);
    advance(150);  // the resumed run plays to its end once
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(s->get_playing());
    EXPECT_DOUBLE_EQ(s->time, 0);
    advance(1000);  // started at 0: it now repeats inside the platform without ending
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(s->get_playing());
    s->update(0.016);
    EXPECT_LT(s->time, 200);
}

TEST_F(KsSoundTest, SwitchingLoopingWhilePlaying) {
    struct Case {
        const char* what;
        bool loopedAtStart;
        double playedMs;
        bool playingAfterTheEnd;
    };
    const Case cases[] = {
        {"looping off: the current run goes on to its end once", true, 300, false},
        {"looping on: the run ends, then the sound repeats from the start", false, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int completions = 0;
        auto s = newSound();
        s->loadEmbedded(makeSound(200), c.loopedAtStart, false, [&] { ++completions; });
        s->play();
        // Looping at start: 300 ms of a 200 ms sound leaves the position at 100. Not looping: 50
        // ms leaves it at 50. Toggling looping keeps that position, and the run that follows ends
        // once either way. Without auto-destroy the sound still exists afterwards.
        advance(c.playedMs);
        s->set_looped(!c.loopedAtStart);
        ASSERT_TRUE(s->get_playing());
        s->update(0.016);
        EXPECT_NEAR(s->time, 100 - (c.loopedAtStart ? 0 : 50), 5) << "the position is kept";
        advance(200);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(s->get_playing(), c.playingAfterTheEnd);
        EXPECT_TRUE(s->exists);
    }
}

TEST_F(KsSoundTest, ASourceWithNothingToPlayNeverReachesThePlatform) {
    auto library = platform::make<soundtest::SoundLibrary>();
    platform::Assets::registerLibrary("default", library);
    struct Case {
        const char* what;
        Dynamic source;
    };
    const Case cases[] = {
        {"missing asset", Dynamic("missing")},
        {"undecodable data", Dynamic(soundtest::makeBrokenSound())},
        {"a value of another kind", Dynamic(42)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each failed source still yields a list member, but it does not count as loaded, and no
        // play or resume call creates a mixer voice.
        Ref<KsSound> s = sound->load(c.source, 0.5, true);
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->exists) << "not counted as loaded";
        s->play();
        s->play(true);
        s->resume();
        EXPECT_FALSE(s->get_playing());
        EXPECT_FALSE(s->active);
        EXPECT_EQ(platform::Mixer::instance().voiceCount(), 0);
        // Free at once: the next load takes the same member.
        EXPECT_EQ(sound->load(Dynamic(makeSound())), s);
        EXPECT_TRUE(s->exists);
        s->destroy();
    }
    // All rows reused the same member, so the list holds only one.
    EXPECT_EQ(sound->list->length, 1);
}

TEST_F(KsSoundTest, ProximityFallsLinearlyToTheRadius) {
    struct Case {
        double soundX;
        double radius;
        double factor;
        double pan;
    };
    // Factor is 1 - |dx| / radius with a floor at 0, and pan is dx / radius clamped to -1..1. For
    // x 300: dx 200 gives 1 - 2, floored to 0, and pan 2, clamped to 1. A zero radius gives 0 for
    // both, and the amplitude must not become NaN.
    const Case cases[] = {
        {100, 100, 1.0, 0.0},
        {50, 100, 0.5, -0.5},
        {150, 100, 0.5, 0.5},
        {0, 100, 0.0, -1.0},
        {300, 100, 0.0, 1.0},
        {-50, 100, 0.0, -1.0},
        // A zero radius is silent everywhere, the target's own position included.
        {110, 0, 0.0, 0.0},
        {100, 0, 0.0, 0.0},
    };
    auto target = platform::make<kestrel::KsObject>();
    target->x = 100;
    target->y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x " << c.soundX << " radius " << c.radius);
        auto s = newSound();
        s->loadEmbedded(makeSound());
        s->proximity(c.soundX, 0, target, c.radius, true);
        s->play();
        s->update(0.016);
        EXPECT_DOUBLE_EQ(s->_volumeAdjust, c.factor);
        EXPECT_DOUBLE_EQ(s->_transform->get_volume(), c.factor);
        EXPECT_DOUBLE_EQ(s->get_pan(), c.pan);
        EXPECT_FALSE(std::isnan(s->amplitude));
    }
}

TEST_F(KsSoundTest, AmplitudeIsMeasuredBeforeTheAppliedVolume) {
    std::vector<double> amplitudes;
    for (double volume : {1.0, 0.5, 0.25}) {
        // The mixer is reset for each volume so voices from earlier rounds do not add to the
        // measurement.
        platform::Mixer::instance().reset();
        auto s = newSound();
        s->loadEmbedded(makeSound());
        s->set_volume(volume);
        s->play();
        advance(50);
        s->update(0.016);
        EXPECT_DOUBLE_EQ(s->amplitude, (s->amplitudeLeft + s->amplitudeRight) * 0.5);
        amplitudes.push_back(s->amplitude);
    }
    // The mean of left and right stays the same at volumes 1, 0.5 and 0.25, so amplitude is read
    // before the applied volume scales it.
    EXPECT_GT(amplitudes[0], 0.1);
    EXPECT_NEAR(amplitudes[1], amplitudes[0], 0.01);
    EXPECT_NEAR(amplitudes[2], amplitudes[0], 0.01);
}

// Fades run on the engine's tween manager, stepped here by hand at 1/60 s.
class KsSoundFadeTest : public KsSoundTest {
protected:
    void SetUp() override {
        KsSoundTest::SetUp();
        // Fades run as tweens, so each test gets a fresh manager, and TearDown clears it and
        // unsets it so no fade outlives its test.
        kestrel::KsTween::manager = platform::make<kestrel::KsTweenManager>();
    }
    void TearDown() override {
        kestrel::KsTween::manager->clear();
        kestrel::KsTween::manager = nullptr;
        KsSoundTest::TearDown();
    }
    static void steps(int count) {
        for (int i = 0; i < count; ++i) kestrel::KsTween::manager->update(1.0 / 60);
    }
};

TEST_F(KsSoundFadeTest, FadesMoveTheVolumeLinearlyFromTheirFirstStep) {
    struct Case {
        const char* what;
        bool fadeIn;
        double startVolume;
        double halfway;
        double end;
    };
    // A fade takes its start volume at the first tween step, not at the call. Fade-out from 0.8
    // reaches 0.4 after 30 steps (0.5 s) and 0 once past 1 s. Fade-in starts from 0, so it reaches
    // 0.5 halfway.
    const Case cases[] = {
        {"fade out from the current volume", false, 0.8, 0.4, 0.0},
        {"fade in from 0 to 1", true, 0.3, 0.5, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = newSound();
        s->loadEmbedded(makeSound());
        s->set_volume(c.startVolume);
        s->play();
        if (c.fadeIn) {
            s->fadeIn(1);
        } else {
            s->fadeOut(1);
        }
        EXPECT_DOUBLE_EQ(s->get_volume(), c.startVolume) << "nothing changes at the call";
        steps(30);
        EXPECT_NEAR(s->get_volume(), c.halfway, 1e-9);
        steps(40);
        EXPECT_DOUBLE_EQ(s->get_volume(), c.end);
        EXPECT_TRUE(s->get_playing()) << "a fade never stops the playback";
    }
}

TEST_F(KsSoundFadeTest, AFadeInOnASilentSoundPlaysNothing) {
    auto s = newSound();
    s->loadEmbedded(makeSound());
    // The volume ends at 0.6 after a full second of steps, but a fade-in does not start playback.
    s->fadeIn(0.5, 0.2, 0.6);
    steps(60);
    EXPECT_DOUBLE_EQ(s->get_volume(), 0.6);
    EXPECT_FALSE(s->get_playing());
}

TEST_F(KsSoundFadeTest, AFadeEndsWithItsSound) {
    struct Case {
        const char* what;
        void (*end)(KsSound&);
    };
    // However the sound ends, its fades must no longer write the volume: after a reload and a
    // volume of 0.7, two more seconds of steps leave 0.7.
    const Case cases[] = {
        {"destroyed", [](KsSound& s) { s.destroy(); }},
        {"recycled by a new load", [](KsSound& s) { s.loadEmbedded(makeSound()); }},
        {"stopped with auto-destroy", [](KsSound& s) { s.stop(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = newSound();
        s->loadEmbedded(makeSound(), false, true);
        s->play();
        s->fadeOut(1);
        s->fadeIn(2, 0.5, 1);
        steps(10);
        c.end(*s);
        // Loading again gives every row a playing sound whose volume the old fades could have
        // reached.
        s->loadEmbedded(makeSound());
        s->set_volume(0.7);
        steps(120);
        EXPECT_DOUBLE_EQ(s->get_volume(), 0.7);
    }
}

TEST_F(KsSoundFadeTest, TwoFadesRunSideBySideUntilTheLaterOneEnds) {
    auto s = newSound();
    s->loadEmbedded(makeSound());
    s->fadeOut(0.5);
    // The 0.5 s fade-out ends within 40 steps, while the 2 s fade-in from 0.5 to 1 keeps writing.
    // A volume of 0.1 set by hand is therefore overwritten above 0.5 on the next step.
    s->fadeIn(2, 0.5, 1);
    steps(40);  // the short fade has ended, the long one still runs
    s->set_volume(0.1);
    steps(1);
    EXPECT_GT(s->get_volume(), 0.5);
}

TEST_F(KsSoundTest, WritingVolumeAndPanByNameGoesThroughTheSetters) {
    auto s = newSound();
    s->loadEmbedded(makeSound());
    s->play();
    sound->set_volume(0.5);
    const Dynamic target(s);
    // Writing volume by name still goes through the setter: 1.7 clamps to 1, and the applied
    // volume becomes master 0.5 times 1 at once, without waiting for an update.
    platform::Reflect::setField(target, "volume", Dynamic(1.7));
    EXPECT_DOUBLE_EQ(s->get_volume(), 1.0);
    EXPECT_DOUBLE_EQ(s->_transform->get_volume(), 0.5) << "the applied volume follows at once";
    platform::Reflect::setProperty(target, "volume", Dynamic(0.4));
    EXPECT_DOUBLE_EQ(platform::Reflect::getProperty(target, "volume").toFloat(), 0.4);
    platform::Reflect::setProperty(target, "pan", Dynamic(-0.25));
    EXPECT_DOUBLE_EQ(s->get_pan(), -0.25);
}

TEST_F(KsSoundTest, LoadingAgainStopsThePlaybackAndResetsTheVolume) {
    auto s = newSound();
    s->loadEmbedded(makeSound());
    s->set_volume(0.3);
    s->play();
    // Loading into a playing sound stops it, frees its mixer voice and resets the own volume to 1.
    s->loadEmbedded(makeSound());
    EXPECT_FALSE(s->get_playing());
    EXPECT_DOUBLE_EQ(s->get_volume(), 1.0);
    EXPECT_EQ(platform::Mixer::instance().voiceCount(), 0);
}

}  // namespace
