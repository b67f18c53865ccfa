/*
 * Tests the sound front end over SoundFixture, which puts a fresh front end and keyboard in KsG
 * and records every value passed to the volume handler in handled. The cases cover clamping and
 * reporting the volume, and the volume and mute keys read on release during update. They also
 * cover reading saved volume and mute at construction, rejecting saved values of the wrong kind,
 * and writing each change to the save slot at once. The rest play, recycle, pause and destroy
 * effects and music. SoundSettingsStoreTest keeps the slot in a temporary folder and binds it
 * again to read back what is on disk.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/services/util/KsSave.h"
#include "engine/system/KsSound.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Trace.h"
#include "platform/system/Assets.h"
#include "platform/system/SharedObject.h"
#include "SoundTestSupport.h"
#include "support/TemporaryFolder.h"

namespace {

using kestrel::KsG;
using kestrel::KsSound;
using kestrel::SoundFrontEnd;
using platform::Dynamic;
using platform::Ref;
using soundtest::makeSound;

using SoundFrontEndTest = soundtest::SoundFixture;

TEST_F(SoundFrontEndTest, VolumeIsClampedAndReported) {
    struct Case {
        double given;
        double stored;
    };
    // Values are clamped to 0..1, so 1.7 becomes 1.0 and -0.2 becomes 0.0; set_volume returns the
    // clamped value and the handler receives it.
    for (Case c : {Case{1.7, 1.0}, Case{-0.2, 0.0}, Case{0.4, 0.4}, Case{1.0, 1.0}}) {
        EXPECT_DOUBLE_EQ(sound->set_volume(c.given), c.stored);
        EXPECT_DOUBLE_EQ(sound->volume, c.stored);
        EXPECT_DOUBLE_EQ(handled.back(), c.stored);
    }
    sound->muted = true;
    sound->set_volume(0.5);
    // While muted the handler is told 0, even though the stored volume keeps 0.5.
    EXPECT_DOUBLE_EQ(handled.back(), 0.0);
    EXPECT_DOUBLE_EQ(sound->volume, 0.5);
}

TEST_F(SoundFrontEndTest, VolumeAndMuteKeysActOnRelease) {
    sound->set_volume(0.95);
    release(187);  // PLUS
    sound->update(0.016);
    // From 0.95 one step up is clamped to 1.0; one step down from there gives 0.9, so a step is
    // 0.1.
    EXPECT_DOUBLE_EQ(sound->volume, 1.0);

    // Puts every volume and mute key back to RELEASED so the previous release is not seen again by
    // the next update.
    settleKeys();
    release(109);  // NUMPADMINUS
    sound->update(0.016);
    EXPECT_NEAR(sound->volume, 0.9, 1e-12);

    settleKeys();
    release(48);  // ZERO
    sound->update(0.016);
    EXPECT_TRUE(sound->muted);
    // Muting reports 0 to the handler.
    EXPECT_DOUBLE_EQ(handled.back(), 0.0);

    settleKeys();
    sound->update(0.016);  // nothing released: nothing changes
    EXPECT_TRUE(sound->muted);

    // Mute and PLUS in the same update: only mute toggles.
    release(96);
    release(107);
    sound->update(0.016);
    // The mute was toggled off while the volume stayed at 0.9, so the volume key was not applied
    // in the same update.
    EXPECT_FALSE(sound->muted);
    EXPECT_NEAR(sound->volume, 0.9, 1e-12);
}

TEST_F(SoundFrontEndTest, ChangingTheVolumeUnmutes) {
    sound->set_volume(0.5);
    sound->toggleMuted();
    EXPECT_TRUE(sound->muted);
    // Any volume change clears the mute: 0.5 - 0.1 = 0.4, and the handler gets the new audible
    // value.
    sound->changeVolume(-0.1);
    EXPECT_FALSE(sound->muted);
    EXPECT_DOUBLE_EQ(sound->volume, 0.4);
    EXPECT_DOUBLE_EQ(handled.back(), 0.4);
}

TEST_F(SoundFrontEndTest, SavedPreferencesAreReadAtConstruction) {
    KsG::save = platform::make<kestrel::KsSave>();
    // The front end reads its preferences from KsG::save when it is constructed, so the data must
    // be in place before make.
    KsG::save->data = Dynamic::anon({{"volume", 0.3}, {"mute", true}});
    auto loaded = platform::make<SoundFrontEnd>();
    EXPECT_DOUBLE_EQ(loaded->volume, 0.3);
    EXPECT_TRUE(loaded->muted);

    KsG::save->data = Dynamic::anon({});
    auto defaults = platform::make<SoundFrontEnd>();
    // With no saved fields the defaults are full volume and not muted.
    EXPECT_DOUBLE_EQ(defaults->volume, 1.0);
    EXPECT_FALSE(defaults->muted);
}

TEST_F(SoundFrontEndTest, SavedPreferencesOfTheWrongKindKeepTheDefaults) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Dynamic volume;
        Dynamic mute;
        double expectedVolume;
        bool expectedMuted;
    };
    // Only a finite number is taken as the volume and only a bool as the mute. A whole 0 is
    // accepted as 0.0 and -3.5 is clamped to 0.0, while text, NaN, infinity and a bool keep the
    // default 1.0. Neither 1 nor 0.0 is a bool, so the mute stays false.
    const Case cases[] = {
        {"text", Dynamic("loud"), Dynamic("yes"), 1.0, false},
        {"not a number", Dynamic(nan), Dynamic(1), 1.0, false},
        {"infinite", Dynamic(inf), Dynamic(0.0), 1.0, false},
        {"bool volume", Dynamic(true), Dynamic(), 1.0, false},
        {"whole number", Dynamic(0), Dynamic(true), 0.0, true},
        {"out of range", Dynamic(-3.5), Dynamic(false), 0.0, false},
    };
    KsG::save = platform::make<kestrel::KsSave>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KsG::save->data = Dynamic::anon({{"volume", c.volume}, {"mute", c.mute}});
        auto loaded = platform::make<SoundFrontEnd>();
        EXPECT_DOUBLE_EQ(loaded->volume, c.expectedVolume);
        EXPECT_EQ(loaded->muted, c.expectedMuted);
    }
}

// The slot lives in a fresh temporary folder, never in the user's data.
class SoundSettingsStoreTest : public SoundFrontEndTest {
protected:
    // Binds, erases and binds again, so each test starts from an empty stored slot and a slot
    // object holding no earlier data.
    void SetUp() override {
        SoundFrontEndTest::SetUp();
        ASSERT_FALSE(scratch().path().empty());
        bindSlot();
        KsG::save->erase();
        bindSlot();
    }
    void TearDown() override {
        KsG::save->erase();
        platform::SharedObject::setStorageRoot("");
        SoundFrontEndTest::TearDown();
    }
    // A new slot object over the stored file, as at the next start of the program.
    static void bindSlot() {
        platform::SharedObject::setStorageRoot(scratch().path().string());
        KsG::save = platform::make<kestrel::KsSave>();
        KsG::save->bind("sound_settings_test");
    }
    // One folder for the whole run of this fixture's tests, removed when the program ends.
    static const testsupport::TemporaryFolder& scratch() {
        static const testsupport::TemporaryFolder folder("ks_sound_settings");
        return folder;
    }
};

TEST_F(SoundSettingsStoreTest, EveryChangeIsOnDiskAtOnce) {
    struct Case {
        const char* what;
        void (*change)(SoundFrontEnd&);
        double volume;
        bool muted;
    };
    // The cases run in order on one front end, each starting where the last ended: 1.0 - 0.3 =
    // 0.7, then mute, then set_volume keeps the mute, then 0.25 + 0.5 = 0.75 unmutes.
    const Case cases[] = {
        {"volume down", [](SoundFrontEnd& s) { s.changeVolume(-0.3); }, 0.7, false},
        {"mute", [](SoundFrontEnd& s) { s.toggleMuted(); }, 0.7, true},
        {"volume set", [](SoundFrontEnd& s) { s.set_volume(0.25); }, 0.25, true},
        {"volume up unmutes", [](SoundFrontEnd& s) { s.changeVolume(0.5); }, 0.75, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*sound);
        bindSlot();  // nothing else flushes in between: the change must already be stored
        auto restarted = platform::make<SoundFrontEnd>();
        EXPECT_DOUBLE_EQ(restarted->volume, c.volume);
        EXPECT_EQ(restarted->muted, c.muted);
    }
}

TEST_F(SoundSettingsStoreTest, ReadingThePreferencesWritesNothing) {
    auto fresh = platform::make<SoundFrontEnd>();
    bindSlot();
    // Building a front end over an empty slot must not store its defaults, so both fields read
    // back null.
    EXPECT_TRUE(KsG::save->data.field("volume").isNull());
    EXPECT_TRUE(KsG::save->data.field("mute").isNull());
}

TEST_F(SoundFrontEndTest, AnUnboundSlotTakesNoSettings) {
    KsG::save = platform::make<kestrel::KsSave>();  // never bound: no data
    sound->changeVolume(-0.5);
    sound->toggleMuted();
    // The changes still apply to the front end itself, even though nothing can be stored.
    EXPECT_DOUBLE_EQ(sound->volume, 0.5);
    EXPECT_TRUE(sound->muted);
}

TEST_F(SoundFrontEndTest, LoadWithoutSoundOrAddressWarnsAndGivesNull) {
    std::vector<std::string> lines;
    platform::Trace::setSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(sound->load(nullptr));
    EXPECT_TRUE(sound->stream(""));  // an empty address is still an address: a sound
    platform::Trace::setSink(nullptr);
    // The first traced line must hold the warning from the null load.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("KsG.loadSound() requires either\nan embedded sound or a URL to work."),
              std::string::npos);
}

TEST_F(SoundFrontEndTest, PlayingRecyclesMembersThatEnded) {
    Ref<platform::Sound> source = makeSound();
    Ref<KsSound> first = sound->play(source, 0.5);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->get_playing());
    EXPECT_DOUBLE_EQ(first->get_volume(), 0.5);
    // Sounds from play are marked to destroy themselves when they stop, which is what lets a
    // member be handed out again.
    EXPECT_TRUE(first->autoDestroy);

    Ref<KsSound> second = sound->play(source);
    EXPECT_NE(first, second);
    EXPECT_EQ(sound->list->length, 2);

    first->stop();  // auto-destroyed: free for the next play
    EXPECT_FALSE(first->exists);
    Ref<KsSound> third = sound->play(source);
    // The stopped member is reused instead of growing the list, which stays at 2.
    EXPECT_EQ(third, first);
    EXPECT_EQ(sound->list->length, 2);
}

TEST_F(SoundFrontEndTest, PlayingByIdentifierDecodesOnce) {
    auto library = platform::make<soundtest::SoundLibrary>();
    platform::Assets::registerLibrary("default", library);
    Ref<KsSound> a = sound->play(Dynamic("assets/sounds/beep.ogg"));
    Ref<KsSound> b = sound->play(Dynamic("assets/sounds/beep.ogg"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->get_playing());
    // Two plays of the same identifier give two sound objects but ask the library only once, so
    // the decoded sound is reused.
    EXPECT_EQ(library->asked.size(), 1u);
}

TEST_F(SoundFrontEndTest, MusicIsReusedAndOnlyAForcedDestroyEndsIt) {
    sound->playMusic(makeSound(), 0.7);
    Ref<KsSound> music = sound->music;
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->persist);
    EXPECT_TRUE(music->looped);
    EXPECT_TRUE(music->get_playing());

    sound->playMusic(makeSound());
    // A second playMusic keeps the same music object and applies the new volume, which defaults to
    // 1.0.
    EXPECT_EQ(sound->music, music);
    EXPECT_DOUBLE_EQ(music->get_volume(), 1.0);
    EXPECT_TRUE(music->get_playing());

    Ref<KsSound> effect = sound->play(makeSound());
    sound->destroy();
    // A plain destroy leaves the persistent music alone but ends the effect.
    EXPECT_EQ(sound->music, music);
    EXPECT_FALSE(effect->exists);
    EXPECT_EQ(sound->list->length, 1);  // destroyed members stay for recycling

    // Only destroy(true) also ends persistent music and clears the music reference.
    sound->destroy(true);
    EXPECT_FALSE(sound->music);
    EXPECT_FALSE(music->exists);
}

TEST_F(SoundFrontEndTest, PauseResumeAndFocusReachEverySound) {
    Ref<KsSound> effect = sound->play(makeSound());
    sound->playMusic(makeSound());
    sound->pause();
    EXPECT_FALSE(effect->get_playing());
    EXPECT_FALSE(sound->music->get_playing());
    sound->resume();
    EXPECT_TRUE(effect->get_playing());
    EXPECT_TRUE(sound->music->get_playing());

    effect->pause();  // paused by the game: stays paused over a focus change
    sound->onFocusLost();
    EXPECT_FALSE(sound->music->get_playing());
    sound->onFocus();
    EXPECT_TRUE(sound->music->get_playing());
    // The music resumes with focus, but the effect the game paused itself stays paused.
    EXPECT_FALSE(effect->get_playing());
}

}  // namespace
