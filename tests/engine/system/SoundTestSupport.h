#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/input/KsInput.h"
#include "engine/input/KsInputState.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/services/util/KsSave.h"
#include "engine/system/KsSound.h"
#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"
#include "platform/system/AssetLibrary.h"
#include "platform/system/Assets.h"
#include "support/EngineBoot.h"

namespace soundtest {

// A mono 16-bit WAV of `ms` milliseconds of a square tone at 44100 Hz, of the given amplitude.
inline std::vector<std::uint8_t> makeWav(int ms, int amplitude = 8000) {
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
    for (int i = 0; i < frames; ++i)
        put16(static_cast<std::uint16_t>((i % 100 < 50) ? amplitude : -amplitude));
    return out;
}

inline platform::Ref<platform::Sound> makeSound(int ms = 1000) {
    auto sound = platform::make<platform::Sound>();
    std::vector<std::uint8_t> wav = makeWav(ms);
    sound->loadCompressedData(wav.data(), wav.size());
    return sound;
}

// A platform sound whose data could not be decoded.
inline platform::Ref<platform::Sound> makeBrokenSound() {
    auto sound = platform::make<platform::Sound>();
    const std::string junk = "this is not audio at all";
    sound->loadCompressedData(junk.data(), junk.size());
    return sound;
}

// A library that answers a fresh sound for every identifier except "missing" and counts the
// identifiers it was asked for.
class SoundLibrary : public platform::AssetLibrary {
public:
    std::vector<std::string> asked;
    bool exists(const std::string& id, platform::OptionalAssetType) override {
        return id != "missing";
    }
    platform::Ref<platform::Sound> getSound(const std::string& id) override {
        asked.push_back(id);
        return id == "missing" ? nullptr : makeSound();
    }
};

// A sound front end and a keyboard in KsG, over a reset mixer that the test drives. Sounds made
// through newSound() are destroyed at the end, as the front end does with its own: a playing
// sound is held by its channel's listener until the playback ends.
class SoundFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::bootEngineForTests(); }
    void SetUp() override {
        platform::Mixer::instance().reset();
        sound = platform::make<kestrel::SoundFrontEnd>();
        kestrel::KsG::sound = sound;
        keyboard = platform::make<kestrel::KsKeyboard>();
        kestrel::KsG::keys = keyboard;
        sound->volumeHandler = [this](double v) { handled.push_back(v); };
    }
    void TearDown() override {
        for (const platform::Ref<kestrel::KsSound>& s : made) s->destroy();
        if (sound) sound->destroy(true);
        kestrel::KsG::sound = nullptr;
        kestrel::KsG::keys = nullptr;
        kestrel::KsG::save = nullptr;
        platform::Assets::reset();
        platform::Mixer::instance().reset();
    }

    platform::Ref<kestrel::KsSound> newSound() {
        made.push_back(platform::make<kestrel::KsSound>());
        return made.back();
    }
    // Moves the platform clock and delivers the completions, as one frame does.
    static void advance(double ms) {
        platform::Mixer::instance().advance(ms);
        platform::Mixer::instance().dispatchCompletions();
    }
    // The key is seen as just released by the next update.
    void release(int keyCode) {
        keyboard->getKey(keyCode)->current = kestrel::KsInputState::JUST_RELEASED;
    }
    void settleKeys() {
        for (int code : {48, 96, 187, 107, 189, 109})
            keyboard->getKey(code)->current = kestrel::KsInputState::RELEASED;
    }

    platform::Ref<kestrel::SoundFrontEnd> sound;
    platform::Ref<kestrel::KsKeyboard> keyboard;
    std::vector<double> handled;
    std::vector<platform::Ref<kestrel::KsSound>> made;
};

}  // namespace soundtest
