// The whole battle, simulated headless with rendering: the game object starts in the battle
// and runs all of its 144.5 s (about 8,800 frames at 61 per second) on the driven clock, with
// the pointer kept on a plane so that the anti-aircraft guns bring planes down all along. Both
// random sources are seeded once the game's start has reseeded them, so every run draws the
// same battle. Reports how many times faster than real time the battle runs; the frame times
// (50th, 90th, 99th percentile and worst) of the whole battle and of its last ten seconds, when
// the closing explosions fill the screen with particles (about 5,800 live particles); the
// update that switches to the score screen (its wall time and the main thread's CPU time, which
// a busy machine does not inflate); and the heap allocations per frame.
//
// It runs twice: with KS_THREADS=1 and with the thread count the environment gives (the
// renderer's default when unset). A build whose renderer has no thread setting runs the same
// path both times. A third run draws the battle full screen (1434x1080) with the default threads.
// The program's assets are read from the build's bin folder (KS_ASSET_DIR).
#include "bench/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/core/KsObject.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/display/particles/KsTypedEmitter.h"
#include "engine/math/KsRandom.h"
#include "engine/math/util/KsSignal0.h"
#include "game/PlayState.h"
#include "platform/backend/Application.h"
#include "platform/backend/Clock.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/list/Stage.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/RuntimeRandom.h"
#include "platform/tween/TweenService.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ProgramBoot.h"

namespace {

using platform::Application;
using Clock = std::chrono::steady_clock;

constexpr double FRAME_RATE = 61;
constexpr double BATTLE_SECONDS = 144.5;
constexpr int SEED = 20261214;

// The stage the battle is drawn on: the game's own 680x512, or a full 1080p screen that the
// game is zoomed to fill (1434x1080).
struct StageSize {
    int width, height;
};
constexpr StageSize GAME_SIZE{680, 512};
constexpr StageSize FULL_SCREEN{1434, 1080};
StageSize stageSize = GAME_SIZE;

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
        const double zoom = static_cast<double>(stageSize.width) / GAME_SIZE.width;
        backend.mouseMove((plane->x + 20) * zoom, (plane->y + 10) * zoom);
        return;
    }
}

// The 50th, 90th and 99th percentile and the worst of a set of frame times, in ms.
struct FrameSpread {
    double p50 = 0, p90 = 0, p99 = 0, worst = 0;

    static FrameSpread of(std::vector<double> ms) {
        FrameSpread spread;
        if (ms.empty()) return spread;
        std::sort(ms.begin(), ms.end());
        auto at = [&](double q) {
            return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))];
        };
        spread.p50 = at(0.50);
        spread.p90 = at(0.90);
        spread.p99 = at(0.99);
        spread.worst = ms.back();
        return spread;
    }
};

struct BattleRun {
    double wallSeconds = 0;
    std::vector<double> frameMs;  // the battle's frames, the switch excluded
    int lateFrom = 0;             // the first frame of the last ten seconds
    double switchFrameMs = 0;
    double switchCpuMs =
        0;                 // the main thread's CPU time in it: what a busy machine adds is left out
    long allocations = 0;  // in the battle's frames
    long worstFrameAllocations = 0;
    int frames = 0;
    int peakParticles = 0;
};

// The CPU time this thread has used, in ms.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Seeds the engine's generator and the runtime's source once the game's start has reseeded the
// first from the second, before the battle is created.
void seedBothSources() {
    kestrel::KsG::random->set_initialSeed(SEED);
    platform::RuntimeRandom::seed(SEED);
}

BattleRun runBattle() {
    testsupport::bootProgramForTests(KS_ASSET_DIR);
    testsupport::HeadlessWorld world(SEED);  // left in the order the stage's listeners need
    platform::HeadlessBackend* backend = &world.backend();
    world.openStage(stageSize.width, stageSize.height, FRAME_RATE);
    platform::TweenService::setClock(&platform::Clock::now);
    platform::TweenService::attachTo(*Application::stage());
    auto game = platform::make<kestrel::KsGame>(680, 512, platform::ClassInfo::of<PlayState>(), 1.0,
                                                61, 61, true, false);
    kestrel::KsG::signals->postGameReset->addOnce(&seedBothSources);
    Application::current()->addChild(game);

    BattleRun run;
    const int battleFrames = static_cast<int>(BATTLE_SECONDS * FRAME_RATE) + 2;
    run.lateFrom = battleFrames - static_cast<int>(10 * FRAME_RATE);
    run.frameMs.reserve(static_cast<std::size_t>(battleFrames));
    const auto start = Clock::now();
    for (int i = 0; i < battleFrames && PlayState::current(); ++i) {
        aimAtAPlane(*backend, *PlayState::current());
        const long allocationsBefore = benchalloc::allocations.load(std::memory_order_relaxed);
        const double cpuBefore = threadCpuMs();
        const auto before = Clock::now();
        backend->step();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
        const long allocated =
            benchalloc::allocations.load(std::memory_order_relaxed) - allocationsBefore;
        ++run.frames;
        if (!PlayState::current()) {
            // The update that ends the battle switches to the score screen: timed on its own.
            run.switchFrameMs = ms;
            run.switchCpuMs = threadCpuMs() - cpuBefore;
            break;
        }
        run.frameMs.push_back(ms);
        run.allocations += allocated;
        run.worstFrameAllocations = std::max(run.worstFrameAllocations, allocated);
        if (i >= run.lateFrom)
            run.peakParticles = std::max(run.peakParticles, liveParticles(*PlayState::current()));
    }
    run.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.lateFrom = std::min(run.lateFrom, static_cast<int>(run.frameMs.size()));

    return run;
}

void report(benchmark::State& state, const std::string& prefix, const FrameSpread& spread) {
    state.counters[prefix + "_p50_ms"] = spread.p50;
    state.counters[prefix + "_p90_ms"] = spread.p90;
    state.counters[prefix + "_p99_ms"] = spread.p99;
    state.counters[prefix + "_worst_ms"] = spread.worst;
}

// Sets KS_THREADS for one run, or leaves the environment's value, and puts it back after.
class ThreadSetting {
public:
    explicit ThreadSetting(std::optional<int> threads) {
        if (const char* value = std::getenv("KS_THREADS")) _saved = value;
        if (threads) setenv("KS_THREADS", std::to_string(*threads).c_str(), 1);
    }
    ~ThreadSetting() {
        if (_saved) setenv("KS_THREADS", _saved->c_str(), 1);
        else unsetenv("KS_THREADS");
    }

private:
    std::optional<std::string> _saved;
};

void wholeBattle(benchmark::State& state, std::optional<int> threads) {
    ThreadSetting setting(threads);
    BattleRun run;
    for (auto _ : state) run = runBattle();
    const double simulated = run.frames / FRAME_RATE;
    state.counters["x_real_time"] = simulated / run.wallSeconds;
    report(state, "all", FrameSpread::of(run.frameMs));
    report(state, "last10s",
           FrameSpread::of(
               std::vector<double>(run.frameMs.begin() + run.lateFrom, run.frameMs.end())));
    state.counters["switch_ms"] = run.switchFrameMs;
    state.counters["switch_cpu_ms"] = run.switchCpuMs;
    state.counters["allocs_per_frame"] =
        run.frameMs.empty()
            ? 0.0
            : static_cast<double>(run.allocations) / static_cast<double>(run.frameMs.size());
    state.counters["worst_frame_allocs"] = static_cast<double>(run.worstFrameAllocations);
    state.counters["peak_late_particles"] = run.peakParticles;
    state.counters["frames"] = run.frames;
    const char* threadCount = std::getenv("KS_THREADS");
    state.SetLabel(std::string("KS_THREADS=") + (threadCount ? threadCount : "unset"));
}

void BM_WholeBattle_OneThread(benchmark::State& state) { wholeBattle(state, 1); }
void BM_WholeBattle_DefaultThreads(benchmark::State& state) { wholeBattle(state, std::nullopt); }
BENCHMARK(BM_WholeBattle_OneThread)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_WholeBattle_DefaultThreads)->Unit(benchmark::kSecond)->Iterations(1);

// The same battle drawn full screen, 1434x1080, with the default threads.
void BM_WholeBattle_FullScreen_DefaultThreads(benchmark::State& state) {
    stageSize = FULL_SCREEN;
    wholeBattle(state, std::nullopt);
    stageSize = GAME_SIZE;
}
BENCHMARK(BM_WholeBattle_FullScreen_DefaultThreads)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
