#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/input/KsInputState.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/mouse/KsMouseButton.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRandom.h"
#include "engine/system/KsSound.h"
#include "game/BulletManager.h"
#include "game/G.h"
#include "game/PlayState.h"
#include "game/bullets/Bullet.h"
#include "platform/tween/TweenService.h"
#include "support/ProgramGameFixture.h"
#include "support/TestTweenClock.h"

namespace unitstest {

// The sound front end with its playing replaced by a record of what was asked for.
class RecordingSound : public kestrel::SoundFrontEnd {
public:
    struct Played {
        std::string id;
        double volume;
    };
    std::vector<Played> played;

    platform::Ref<kestrel::KsSound> play(const platform::Dynamic& sound, double volume, bool, bool,
                                         const CompleteCallback&) override {
        played.push_back({sound.toString(), volume});
        return nullptr;
    }
    int count(const std::string& id) const {
        int n = 0;
        for (const Played& p : played) n += p.id == id ? 1 : 0;
        return n;
    }
};

// A headless game whose hub serves a battle built by hand: the battle's groups, rows, ship and
// bullet manager exist, its create() (music, timeline, spawners) never runs. Units are updated
// directly, one engine step at a time.
class UnitsTest : public testsupport::ProgramGameTest {
protected:
    static constexpr double STEP = 0.016;

    void SetUp() override {
        start();
        testsupport::TestTweenClock::start();
        kestrel::KsG::elapsed = STEP;
        kestrel::KsG::random->set_initialSeed(7);
        G::init();
        G::score = 0;
        sounds = platform::make<RecordingSound>();
        kestrel::KsG::sound = sounds;
        buildBattle();
        pointAt(0, 0);
        setLeft(kestrel::KsInputState::RELEASED);
    }

    void TearDown() override {
        platform::TweenService::reset();
        battle = nullptr;
        testsupport::ProgramGameTest::TearDown();
    }

    void buildBattle() {
        battle = platform::make<PlayState>();
        PlayState::ref = battle;
        battle->bulletManager = platform::create<BulletManager>();
        // Far from every unit under test, so torpedoes start in the water.
        battle->ship = platform::create<kestrel::KsSprite>(-5000, -5000);
        battle->ship->makeGraphic(340, 50);
        for (int i = 0; i < 17; ++i) battle->zGroups.push_back(platform::make<PlayState::Group>());
        battle->planeGroup = platform::make<PlayState::Group>();
        battle->haloGroup = platform::make<PlayState::Group>();
        battle->fxGroup = platform::make<PlayState::Group>();
        battle->splashGroup = platform::make<PlayState::Group>();
        battle->waveGroup = platform::make<PlayState::Group>();
        battle->strShake = kestrel::KsPoint::get(0, 0);
        for (int i = 0; i < 16; ++i) battle->rowBoat.push_back(SpawnRow{i * 32.0, true, true});
    }

    // Runs the tween service's frames over `ms` milliseconds, one frame per 16 ms.
    void advanceTweens(double ms) {
        const double end = testsupport::TestTweenClock::nowMs() + ms;
        while (testsupport::TestTweenClock::nowMs() < end) testsupport::TestTweenClock::advance(16);
    }

    void pointAt(int x, int y) {
        kestrel::KsG::mouse->x = x;
        kestrel::KsG::mouse->y = y;
    }
    void setLeft(int state) { kestrel::KsG::mouse->_leftButton->current = state; }

    // Bullets of a pool that are in flight.
    static int inFlight(const platform::Ref<BulletManager::Pool>& pool) {
        int n = 0;
        for (int i = 0; i < pool->length; ++i) n += pool->member(i)->exists ? 1 : 0;
        return n;
    }
    static platform::Ref<bullets::Bullet> firstInFlight(
        const platform::Ref<BulletManager::Pool>& pool) {
        for (int i = 0; i < pool->length; ++i) {
            if (pool->member(i)->exists) return pool->member(i);
        }
        return nullptr;
    }

    platform::Ref<PlayState> battle;
    platform::Ref<RecordingSound> sounds;
};

}  // namespace unitstest
