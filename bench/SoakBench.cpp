// Memory over a long run: the whole program plays many whole cycles (menu, battle, score screen,
// back to the menu) in one process, headless with rendering, clicked through as a player who
// clicks once a second would (the pointer in the sky, so in the battle the clicks fire the
// cannons). At the start of each cycle it samples the resident size, the C library's heap (bytes
// handed out, bytes held), the bytes the object storage keeps for reuse and the free values of
// the engine's pools, and prints one line per cycle. The counters report the first and last
// cycles' figures, the plateau (the highest resident size of the last ten cycles) and the growth
// per cycle over the last ten.
//
// KS_SOAK_CYCLES sets the number of cycles (default 30). KS_SOAK_DIAG_EXIT=1 ends the process at
// once after the last cycle, before anything is freed, so that a heap profiler run over two
// counts of cycles (heaptrack, then heaptrack_print --diff) shows what each extra cycle left
// behind (the blocks the object storage keeps for reuse included). The program's assets are read
// from the build's bin folder (KS_ASSET_DIR).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/KsCamera.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "engine/math/KsVector.h"
#include "engine/math/util/LabelValuePair.h"
#include "platform/backend/Memory.h"
#include "platform/runtime/ObjectStorage.h"
#include "platform/runtime/Process.h"
#include "tests/game/e2e/GameRun.h"
#include "tests/support/ProgramBoot.h"

namespace {

constexpr int CLICK_EVERY_FRAMES = 60;
constexpr int CYCLE_FRAME_LIMIT = 30000;  // a cycle is about 11,000 frames
constexpr int PLATEAU_CYCLES = 10;
constexpr double MIB = 1024.0 * 1024.0;

struct Sample {
    int frame = 0;
    double rssMb = 0;
    double heapInUseMb = 0;    // handed out by malloc
    double heapHeldMb = 0;     // taken from the system by malloc (in use, free chunks, mappings)
    double keptMb = 0;         // kept by the object storage of the main thread
    double drawStorageKb = 0;  // record storage of the cameras' free draw-stack items
    int pooledPoints = 0, pooledVectors = 0, pooledRects = 0, pooledPairs = 0;
};

Sample sample(int frame) {
    const struct mallinfo2 heap = mallinfo2();
    Sample s;
    s.frame = frame;
    s.rssMb = static_cast<double>(platform::Memory::inUse()) / MIB;
    s.heapInUseMb = static_cast<double>(heap.uordblks + heap.hblkhd) / MIB;
    s.heapHeldMb = static_cast<double>(heap.arena + heap.hblkhd) / MIB;
    s.keptMb = static_cast<double>(platform::ObjectStorage::keptBytes()) / MIB;
    s.drawStorageKb =
        static_cast<double>(kestrel::KsCamera::drawStackStorageCapacity() * sizeof(double)) / 1024;
    s.pooledPoints = kestrel::KsPoint::_pool().get_length();
    s.pooledVectors = kestrel::KsVector::_pool().get_length();
    s.pooledRects = kestrel::KsRect::_pool().get_length();
    s.pooledPairs = kestrel::LabelValuePair::_pool().get_length();
    return s;
}

void print(int cycle, const Sample& s) {
    std::printf(
        "cycle %3d  frame %8d  rss %7.1f MB  heap in use %7.1f MB  held %7.1f MB  kept %5.1f MB"
        "  draw items %6.1f KB  pooled points %d vectors %d rects %d pairs %d\n",
        cycle, s.frame, s.rssMb, s.heapInUseMb, s.heapHeldMb, s.keptMb, s.drawStorageKb,
        s.pooledPoints, s.pooledVectors, s.pooledRects, s.pooledPairs);
    std::fflush(stdout);
}

int cyclesWanted() {
    const char* value = std::getenv("KS_SOAK_CYCLES");
    const int cycles = value ? std::atoi(value) : 30;
    return std::max(cycles, 1);
}

// Plays frames, clicking once a second, until the menu comes back after a score screen; false
// when the limit passes first.
bool playOneCycle(e2etest::GameRun& run, int& frame) {
    bool leftTheMenu = false;
    for (int i = 0; i < CYCLE_FRAME_LIMIT; ++i, ++frame) {
        if (frame % CLICK_EVERY_FRAMES == 0) run.backend().mouseDown(0);
        if (frame % CLICK_EVERY_FRAMES == 2) run.backend().mouseUp(0);
        run.frame();
        const bool inMenu = run.stateName() == "MenuState";
        if (!inMenu) leftTheMenu = true;
        if (leftTheMenu && inMenu) return true;
    }
    return false;
}

void BM_SoakWholeCycles(benchmark::State& state) {
    testsupport::bootProgramForTests(KS_ASSET_DIR);
    const int cycles = cyclesWanted();
    std::vector<Sample> samples;
    for (auto _ : state) {
        e2etest::GameRun run;
        run.backend().mouseMove(340, 120);
        int frame = 0;
        samples.push_back(sample(frame));
        print(0, samples.back());
        for (int cycle = 1; cycle <= cycles; ++cycle) {
            if (!playOneCycle(run, frame)) {
                state.SkipWithError(("cycle " + std::to_string(cycle) + " did not end").c_str());
                return;
            }
            samples.push_back(sample(frame));
            print(cycle, samples.back());
        }
    }
    if (std::getenv("KS_SOAK_DIAG_EXIT")) _exit(0);
    const int window = std::min(PLATEAU_CYCLES, cycles);
    const Sample& first = samples[1];
    const Sample& last = samples.back();
    const Sample& plateauStart = samples[samples.size() - 1 - window];
    double plateau = 0;
    for (std::size_t i = samples.size() - window; i < samples.size(); ++i)
        plateau = std::max(plateau, samples[i].rssMb);
    state.counters["cycles"] = cycles;
    state.counters["rss_cycle1_mb"] = first.rssMb;
    state.counters["rss_last_mb"] = last.rssMb;
    state.counters["rss_plateau_mb"] = plateau;
    state.counters["rss_growth_last10_kb_per_cycle"] =
        (last.rssMb - plateauStart.rssMb) * 1024 / window;
    int pooledPointsMax = 0;
    for (const Sample& s : samples) pooledPointsMax = std::max(pooledPointsMax, s.pooledPoints);
    state.counters["pooled_points_max"] = pooledPointsMax;
    state.counters["heap_in_use_cycle1_mb"] = first.heapInUseMb;
    state.counters["heap_in_use_last_mb"] = last.heapInUseMb;
    state.counters["heap_growth_last10_kb_per_cycle"] =
        (last.heapInUseMb - plateauStart.heapInUseMb) * 1024 / window;
}
BENCHMARK(BM_SoakWholeCycles)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
