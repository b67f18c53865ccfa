#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/KsObject.h"
#include "engine/core/ObjectClasses.h"
#include "engine/core/SoundFrontEnd.h"
#include "engine/input/KsInput.h"
#include "engine/input/KsInputState.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/services/KsSave.h"
#include "engine/system/KsSound.h"
#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundTransform.h"
#include "platform/runtime/Boot.h"
#include "platform/runtime/Trace.h"
#include "platform/system/AssetLibrary.h"
#include "platform/system/Assets.h"
#include "platform/system/SharedObject.h"

namespace {

using kestrel::KsG;
using kestrel::KsInputState;
using kestrel::KsSound;
using kestrel::SoundFrontEnd;
using platform::Dynamic;
using platform::Ref;

// A mono 16-bit WAV of `ms` milliseconds of a quiet tone, at 44100 Hz.
std::vector<std::uint8_t> makeWav(int ms) {
    const int frames = 44100 * ms / 1000;
    std::vector<std::uint8_t> out;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    put32(36 + frames * 2);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(44100);
    put32(44100 * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(frames * 2);
    for (int i = 0; i < frames; ++i) put16(static_cast<std::uint16_t>((i % 100 < 50) ? 8000 : -8000));
    return out;
}

Ref<platform::Sound> makeSound(int ms = 1000) {
    auto sound = platform::make<platform::Sound>();
    std::vector<std::uint8_t> wav = makeWav(ms);
    sound->loadCompressedData(wav.data(), wav.size());
    return sound;
}

// A library that answers one sound under any identifier and counts how often it is asked.
class CountingLibrary : public platform::AssetLibrary {
public:
    int gets = 0;
    bool exists(const std::string&, platform::OptionalAssetType) override { return true; }
    Ref<platform::Sound> getSound(const std::string&) override {
        ++gets;
        return makeSound();
    }
};

class SoundFrontEndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static bool booted = false;
        if (booted) return;
        booted = true;
        platform::Boot::add("sound classes", [] {
            kestrel::registerObjectClasses();
            KsSound::registerClass();
            SoundFrontEnd::registerClass();
        });
        platform::Boot::run();
    }
    void SetUp() override {
        platform::Mixer::instance().reset();
        sound = platform::make<SoundFrontEnd>();
        KsG::sound = sound;
        keyboard = platform::make<kestrel::KsKeyboard>();
        KsG::keys = keyboard;
        sound->volumeHandler = [this](double v) { handled.push_back(v); };
    }
    void TearDown() override {
        if (sound) sound->destroy(true);
        KsG::sound = nullptr;
        KsG::keys = nullptr;
        KsG::save = nullptr;
        platform::Assets::reset();
        platform::Mixer::instance().reset();
    }

    // The key is seen as just released by the next update.
    void release(int keyCode) { keyboard->getKey(keyCode)->current = KsInputState::JUST_RELEASED; }
    void settleKeys() {
        for (int code : {48, 96, 187, 107, 189, 109}) keyboard->getKey(code)->current = KsInputState::RELEASED;
    }

    Ref<SoundFrontEnd> sound;
    Ref<kestrel::KsKeyboard> keyboard;
    std::vector<double> handled;
};

TEST_F(SoundFrontEndTest, VolumeIsClampedAndReported) {
    struct Case {
        double given;
        double stored;
    };
    for (Case c : {Case{1.7, 1.0}, Case{-0.2, 0.0}, Case{0.4, 0.4}, Case{1.0, 1.0}}) {
        EXPECT_DOUBLE_EQ(sound->set_volume(c.given), c.stored);
        EXPECT_DOUBLE_EQ(sound->volume, c.stored);
        EXPECT_DOUBLE_EQ(handled.back(), c.stored);
    }
    sound->muted = true;
    sound->set_volume(0.5);
    EXPECT_DOUBLE_EQ(handled.back(), 0.0);
    EXPECT_DOUBLE_EQ(sound->volume, 0.5);
}

TEST_F(SoundFrontEndTest, VolumeAndMuteKeysActOnRelease) {
    sound->set_volume(0.95);
    release(187);  // PLUS
    sound->update(0.016);
    EXPECT_DOUBLE_EQ(sound->volume, 1.0);

    settleKeys();
    release(109);  // NUMPADMINUS
    sound->update(0.016);
    EXPECT_NEAR(sound->volume, 0.9, 1e-12);

    settleKeys();
    release(48);  // ZERO
    sound->update(0.016);
    EXPECT_TRUE(sound->muted);
    EXPECT_DOUBLE_EQ(handled.back(), 0.0);

    settleKeys();
    sound->update(0.016);  // nothing released: nothing changes
    EXPECT_TRUE(sound->muted);

    // Mute and PLUS in the same update: only mute toggles.
    release(96);
    release(107);
    sound->update(0.016);
    EXPECT_FALSE(sound->muted);
    EXPECT_NEAR(sound->volume, 0.9, 1e-12);
}

TEST_F(SoundFrontEndTest, ChangingTheVolumeUnmutes) {
    sound->set_volume(0.5);
    sound->toggleMuted();
    EXPECT_TRUE(sound->muted);
    sound->changeVolume(-0.1);
    EXPECT_FALSE(sound->muted);
    EXPECT_DOUBLE_EQ(sound->volume, 0.4);
    EXPECT_DOUBLE_EQ(handled.back(), 0.4);
}

TEST_F(SoundFrontEndTest, SavedPreferencesAreReadAtConstruction) {
    KsG::save = platform::make<kestrel::KsSave>();
    KsG::save->data = Dynamic::anon({{"volume", 0.3}, {"mute", true}});
    auto loaded = platform::make<SoundFrontEnd>();
    EXPECT_DOUBLE_EQ(loaded->volume, 0.3);
    EXPECT_TRUE(loaded->muted);

    KsG::save->data = Dynamic::anon({});
    auto defaults = platform::make<SoundFrontEnd>();
    EXPECT_DOUBLE_EQ(defaults->volume, 1.0);
    EXPECT_FALSE(defaults->muted);
}

TEST_F(SoundFrontEndTest, LoadWithoutSoundOrAddressWarnsAndGivesNull) {
    std::vector<std::string> lines;
    platform::Trace::setSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(sound->load(nullptr));
    EXPECT_TRUE(sound->stream(""));  // an empty address is still an address: a sound
    platform::Trace::setSink(nullptr);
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
    EXPECT_TRUE(first->autoDestroy);

    Ref<KsSound> second = sound->play(source);
    EXPECT_NE(first, second);
    EXPECT_EQ(sound->list->length, 2);

    first->stop();  // auto-destroyed: free for the next play
    EXPECT_FALSE(first->exists);
    Ref<KsSound> third = sound->play(source);
    EXPECT_EQ(third, first);
    EXPECT_EQ(sound->list->length, 2);
}

TEST_F(SoundFrontEndTest, PlayingByIdentifierDecodesOnce) {
    auto library = platform::make<CountingLibrary>();
    platform::Assets::registerLibrary("default", library);
    Ref<KsSound> a = sound->play(Dynamic("assets/sounds/beep.ogg"));
    Ref<KsSound> b = sound->play(Dynamic("assets/sounds/beep.ogg"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->get_playing());
    EXPECT_EQ(library->gets, 1);
}

TEST_F(SoundFrontEndTest, MusicIsReusedAndOnlyAForcedDestroyEndsIt) {
    sound->playMusic(makeSound(), 0.7);
    Ref<KsSound> music = sound->music;
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->persist);
    EXPECT_TRUE(music->looped);
    EXPECT_TRUE(music->get_playing());

    sound->playMusic(makeSound());
    EXPECT_EQ(sound->music, music);
    EXPECT_DOUBLE_EQ(music->get_volume(), 1.0);
    EXPECT_TRUE(music->get_playing());

    Ref<KsSound> effect = sound->play(makeSound());
    sound->destroy();
    EXPECT_EQ(sound->music, music);
    EXPECT_FALSE(effect->exists);
    EXPECT_EQ(sound->list->length, 1);  // destroyed members stay for recycling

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
    EXPECT_FALSE(effect->get_playing());
}

// ---- the sound object ----------------------------------------------------------------------

// Sounds made here are destroyed at the end, as the front end does with its own: a playing
// sound is held by its channel's listener until the playback ends.
class KsSoundTest : public SoundFrontEndTest {
protected:
    Ref<KsSound> newSound() {
        made.push_back(platform::make<KsSound>());
        return made.back();
    }
    void TearDown() override {
        for (const Ref<KsSound>& s : made) s->destroy();
        SoundFrontEndTest::TearDown();
    }
    std::vector<Ref<KsSound>> made;
};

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
    platform::Mixer::instance().advance(200);
    platform::Mixer::instance().dispatchCompletions();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s->exists);
    EXPECT_FALSE(s->get_playing());
}

}  // namespace
