// The engine's clock services under load: one engine step of the tween manager over N running
// value tweens, and of the timer manager over N running timers. Reports the step time and the
// heap allocations per step while no pass ends (expected: none).
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/KsG.h"
#include "engine/services/KsTween.h"
#include "engine/services/KsTweenManager.h"
#include "engine/services/util/KsTimer.h"
#include "engine/services/util/KsTimerManager.h"
#include "tests/support/EngineBoot.h"

namespace {

using kestrel::KsTimer;
using kestrel::KsTween;
using platform::Ref;

constexpr double STEP = 0.016;

void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(benchalloc::allocations.load() - before) /
                           static_cast<double>(state.iterations()));
}

void BM_TweenManagerStep(benchmark::State& state) {
    testsupport::bootEngineForTests();
    KsTween::manager = platform::make<kestrel::KsTweenManager>();
    double sink = 0;
    for (int i = 0; i < state.range(0); ++i) {
        // Long passes, so that no pass ends while measured.
        KsTween::num(0, 1, 1e9, kestrel::TweenOptions{.type = KsTween::LOOPING},
                     [&sink](double v) { sink += v; });
    }
    const long before = benchalloc::allocations.load();
    for (auto _ : state) KsTween::manager->update(STEP);
    reportAllocations(state, before);
    benchmark::DoNotOptimize(sink);
    KsTween::manager->clear();
    KsTween::manager->destroy();
    KsTween::manager = nullptr;
}
BENCHMARK(BM_TweenManagerStep)->Arg(100)->Arg(1000)->Arg(10000);

void BM_TimerManagerStep(benchmark::State& state) {
    testsupport::bootEngineForTests();
    KsTimer::manager = platform::make<kestrel::KsTimerManager>();
    int fired = 0;
    for (int i = 0; i < state.range(0); ++i) {
        platform::make<KsTimer>(
            1e9, [&fired](const Ref<KsTimer>&) { ++fired; }, 0);
    }
    const long before = benchalloc::allocations.load();
    for (auto _ : state) KsTimer::manager->update(STEP);
    reportAllocations(state, before);
    benchmark::DoNotOptimize(fired);
    KsTimer::manager->destroy();
    KsTimer::manager = nullptr;
}
BENCHMARK(BM_TimerManagerStep)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
