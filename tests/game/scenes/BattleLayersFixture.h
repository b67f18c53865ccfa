#pragma once

#include <vector>

#include "SceneFixture.h"
#include "engine/core/KsState.h"
#include "game/BulletManager.h"
#include "game/PlayState.h"

namespace scenetest {

// The layers of a battle without its script: a PlayState that is published as the running
// battle but never created, whose groups are members of the game's plain first state so that
// the game loop updates and draws them.
class BattleTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        start();
        battle = platform::create<PlayState>();
        PlayState::ref = battle;
        for (auto* layer : {&battle->subGroup, &battle->waveGroup, &battle->splashGroup,
                            &battle->fxGroup, &battle->haloGroup}) {
            *layer = platform::create<PlayState::Group>();
            headless().state()->add(*layer);
        }
        battle->rowSub.assign(16, SpawnRow{});
        for (int i = 0; i < 16; ++i) battle->rowSub[i].y = i * 32;
    }

    void TearDown() override {
        platform::TweenService::reset();
        battle->bulletManager = nullptr;
        PlayState::ref = nullptr;
        battle = nullptr;
        SceneTest::TearDown();
    }

    // The bullet pools, made only by the tests that fire.
    void armBullets() { battle->bulletManager = platform::create<BulletManager>(); }

    // The members of a layer that are still there (empty slots left out).
    static int count(const PlayState::GroupRef& layer) {
        int present = 0;
        for (int i = 0; i < layer->members.length(); ++i) present += layer->members.get(i) ? 1 : 0;
        return present;
    }

    platform::Ref<PlayState> battle;
};

}  // namespace scenetest
