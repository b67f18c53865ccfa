#pragma once

#include <cstdint>
#include <memory>

#include "EngineBoot.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "platform/backend/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/WindowConfig.h"
#include "platform/runtime/RuntimeRandom.h"
#include "platform/tween/TweenService.h"

namespace testsupport {

// The headless backend as the application's, from an emptied hub and application, with the
// runtime's random source seeded (the game's start seeds the engine's generator from it), for
// the object's lifetime. On the way out the tweens are dropped and the game leaves the stage
// while the stage still exists, then the hub and the application are shut down, in that order:
// the hub's input managers let go of the stage's listeners first.
class HeadlessWorld {
public:
    explicit HeadlessWorld(std::uint64_t seed = TEST_SEED) {
        platform::RuntimeRandom::seed(seed);
        kestrel::KsG::shutdown();
        platform::Application::shutdown();
        auto backend = std::make_unique<platform::HeadlessBackend>();
        _backend = backend.get();
        platform::Application::useBackend(std::move(backend));
    }
    ~HeadlessWorld() {
        platform::TweenService::reset();
        const auto& game = kestrel::KsG::game;
        if (game && game->get_parent()) game->get_parent()->removeChild(game);
        kestrel::KsG::shutdown();
        platform::Application::shutdown();
    }
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    platform::HeadlessBackend& backend() const { return *_backend; }

    // Opens the stage (white unless another background is given); false when it cannot open.
    bool openStage(int width, int height, double frameRate = 61, int background = 0xFFFFFF) {
        platform::WindowConfig config;
        config.width = width;
        config.height = height;
        config.frameRate = frameRate;
        config.background = background;
        return platform::Application::open(config);
    }

private:
    platform::HeadlessBackend* _backend = nullptr;
};

}  // namespace testsupport
