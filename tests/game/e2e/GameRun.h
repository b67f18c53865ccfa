#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/KsState.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/system/KsSound.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"
#include "support/HeadlessWorld.h"

namespace e2etest {

// The sound front end of the program with a record of every sound it is asked to play.
class RecordingSound : public kestrel::SoundFrontEnd {
public:
    struct Play {
        std::string id;
        double volume;
    };

    platform::Ref<kestrel::KsSound> play(const platform::Dynamic& embeddedSound, double volume,
                                         bool looped, bool autoDestroy,
                                         const CompleteCallback& onComplete) override {
        plays.push_back({embeddedSound.toString(), volume});
        return SoundFrontEnd::play(embeddedSound, volume, looped, autoDestroy, onComplete);
    }

    std::vector<Play> plays;
};

// The whole program, booted as it boots itself, on the headless backend: its clock moves one
// stage frame per step, input is injected between frames, and each frame's state switches and
// sounds are recorded. Both random sources are seeded, so a run with one seed is the same run
// every time.
class GameRun {
public:
    static constexpr std::uint64_t DEFAULT_SEED = testsupport::TEST_SEED;

    explicit GameRun(std::uint64_t seed = DEFAULT_SEED);
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    platform::HeadlessBackend& backend() { return _world.backend(); }
    // One frame; then the state switch and the sounds of that frame are recorded.
    void frame();
    // Frames until `done` answers true, at most `limit` frames; false when the limit was hit.
    template <typename Done>
    bool frameUntil(Done done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    // A left click: down before one frame, up before the next.
    void click();

    double nowSeconds() const { return _world.backend().now() / 1000.0; }
    std::string stateName() const;
    platform::Ref<kestrel::KsState> state() const;

    // The class names of the states, in the order they became current.
    std::vector<std::string> states;
    // The clock (seconds) at which each of them became current.
    std::vector<double> stateTimes;
    // The sounds asked for in the last frame.
    std::vector<RecordingSound::Play> framePlays;

private:
    static void onLoaded();

    testsupport::HeadlessWorld _world;
    platform::Ref<RecordingSound> _sound;
    kestrel::KsState* _lastState = nullptr;
};

}  // namespace e2etest
