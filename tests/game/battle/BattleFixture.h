#pragma once

#include <cmath>
#include <string>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/math/KsRandom.h"
#include "game/PlayState.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/tween/TweenService.h"
#include "support/ProgramGameFixture.h"
#include "support/TestTweenClock.h"

namespace battletest {

using TweenClock = testsupport::TestTweenClock;

// A headless game whose first state is the battle, with the program's asset catalogue and a
// tween clock that the test drives beside the game's clock.
class BattleTest : public testsupport::ProgramGameTest {
protected:
    static constexpr int FRAME_MS = 16;

    void SetUp() override { startBattle(); }

    // Starts the battle on a stage of the options' size (the game's own size by default).
    void startBattle(const testsupport::HeadlessGame::Options& options = {}) {
        TweenClock::start();
        start(platform::ClassInfo::of<PlayState>(), options);
        // The battle draws its spawns and effects from the engine's generator, which the game's
        // start reseeds at random: one fixed seed from here on makes every test see the same
        // battle.
        kestrel::KsG::random->set_initialSeed(20261214);
        battle = platform::Ref<PlayState>(PlayState::current());
    }

    void TearDown() override {
        platform::TweenService::reset();
        battle = nullptr;
        testsupport::ProgramGameTest::TearDown();
        PlayState::ref = nullptr;
    }

    // One game update and one tween-service frame.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            TweenClock::advance(FRAME_MS);
            headless().frameAfter(FRAME_MS + 1);
        }
    }

    // Advances only the tween service (the battle's timeline and spawners) to `seconds` after
    // the battle's creation, in 100 ms frames.
    static void tweensTo(double seconds) {
        while (TweenClock::nowMs() + 100 <= seconds * 1000) TweenClock::advance(100);
        TweenClock::nowMs() = seconds * 1000;
        platform::TweenService::update(TweenClock::nowMs());
    }

    // The game goes on with an empty state and leaves the battle alive but no longer running:
    // the running state's destroy ends every tween and timer of the service, while the
    // battle's own destroy ends only what belongs to it, which is what a test of it then sees.
    static void setBattleAside() {
        auto placeholder = platform::create<kestrel::KsState>();
        kestrel::KsG::game->_state = placeholder;
        kestrel::KsG::game->_requestedState = placeholder;
    }

    static std::string currentStateName() {
        auto state = kestrel::KsG::game->_state;
        return state ? platform::ClassInfo::of(*state)->name() : std::string();
    }
    static std::string requestedStateName() {
        auto state = kestrel::KsG::game->_requestedState;
        return state ? platform::ClassInfo::of(*state)->name() : std::string();
    }

    static int present(const kestrel::KsGroup& group) {
        int count = 0;
        for (int i = 0; i < group.members.length(); ++i) count += group.members.get(i) ? 1 : 0;
        return count;
    }

    platform::Ref<PlayState> battle;
};

}  // namespace battletest
