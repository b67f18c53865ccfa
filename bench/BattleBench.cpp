// The whole battle, simulated headless with rendering: the game object starts in the battle
// and runs all of its 144.5 s (about 8,800 frames at 61 per second) on the driven clock, with
// the pointer kept on a plane so that the anti-aircraft guns bring planes down all along. Reports how many times faster
// than real time the battle runs and the worst frame time of its last ten seconds, when the
// closing explosions fill the screen with particles (about 5,800 live particles).
//
// Goals: every frame within 16 ms on one core; the whole battle at least 10x real time.
// The program's assets are read from the build's bin folder (KS_ASSET_DIR).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/ApplicationMain.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/KsObject.h"
#include "engine/core/KsTypedGroup.h"
#include "engine/display/KsTypedEmitter.h"
#include "game/PlayState.h"
#include "platform/backend/Application.h"
#include "platform/backend/Clock.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Stage.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Process.h"
#include "platform/tween/TweenService.h"

namespace {

using platform::Application;
using Clock = std::chrono::steady_clock;

constexpr double FRAME_RATE = 61;
constexpr double BATTLE_SECONDS = 144.5;

void bootOnce() {
    static bool booted = false;
    if (booted) return;
    booted = true;
    ApplicationMain::boot();
    platform::Process::setWorkingDirectory(KS_ASSET_DIR);
}

// The live particles of every emitter in the battle's layers.
int liveParticles(const kestrel::KsGroup& group) {
    int count = 0;
    for (int i = 0; i < group.members.length(); ++i) {
        auto member = group.members.get(i);
        if (!member || !member->exists) continue;
        if (auto emitter = member.as<kestrel::KsTypedEmitter>()) {
            count += emitter->countLiving();
        } else if (auto inner = member.as<kestrel::KsGroup>()) {
            count += liveParticles(*inner);
        }
    }
    return count;
}

// Puts the pointer on the first plane of the plane layer that is on screen.
void aimAtAPlane(platform::HeadlessBackend& backend, const PlayState& battle) {
    const auto& planes = *battle.planeGroup;
    for (int i = 0; i < planes.members.length(); ++i) {
        auto plane = planes.members.get(i).as<kestrel::KsObject>();
        if (!plane || !plane->exists) continue;
        if (plane->x < 0 || plane->x > 640 || plane->y < 0 || plane->y > 480) continue;
        backend.mouseMove(plane->x + 20, plane->y + 10);
        return;
    }
}

struct BattleRun {
    double wallSeconds = 0;
    double worstLateFrameMs = 0;
    double switchFrameMs = 0;
    int frames = 0;
    int peakParticles = 0;
};

BattleRun runBattle() {
    bootOnce();
    auto owned = std::make_unique<platform::HeadlessBackend>();
    platform::HeadlessBackend* backend = owned.get();
    Application::useBackend(std::move(owned));
    platform::WindowConfig config;
    config.width = 680;
    config.height = 512;
    config.frameRate = FRAME_RATE;
    Application::open(config);
    platform::TweenService::setClock(&platform::Clock::now);
    platform::TweenService::attachTo(*Application::stage());
    auto game = platform::make<kestrel::KsGame>(680, 512, platform::ClassInfo::of<PlayState>(), 1.0,
                                                61, 61, true, false);
    Application::current()->addChild(game);

    BattleRun run;
    const int battleFrames = static_cast<int>(BATTLE_SECONDS * FRAME_RATE) + 2;
    const int lateFrom = battleFrames - static_cast<int>(10 * FRAME_RATE);
    const auto start = Clock::now();
    for (int i = 0; i < battleFrames && PlayState::current(); ++i) {
        aimAtAPlane(*backend, *PlayState::current());
        const auto before = Clock::now();
        backend->step();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
        if (!PlayState::current()) {
            // The update that ends the battle switches to the score screen: timed on its own.
            run.switchFrameMs = ms;
        } else if (i >= lateFrom) {
            run.worstLateFrameMs = std::max(run.worstLateFrameMs, ms);
            if (auto* battle = PlayState::current()) {
                run.peakParticles = std::max(run.peakParticles, liveParticles(*battle));
            }
        }
        ++run.frames;
    }
    run.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();

    platform::TweenService::reset();
    Application::current()->removeChild(game);
    game = nullptr;
    Application::shutdown();
    kestrel::KsG::shutdown();
    return run;
}

void BM_WholeBattle(benchmark::State& state) {
    BattleRun run;
    for (auto _ : state) run = runBattle();
    const double simulated = run.frames / FRAME_RATE;
    state.counters["x_real_time"] = simulated / run.wallSeconds;
    state.counters["worst_late_frame_ms"] = run.worstLateFrameMs;
    state.counters["switch_frame_ms"] = run.switchFrameMs;
    state.counters["peak_late_particles"] = run.peakParticles;
    state.counters["frames"] = run.frames;
}
BENCHMARK(BM_WholeBattle)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
