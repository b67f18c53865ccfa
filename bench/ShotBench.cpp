// One shot of a turret's projectile through the battle's bullet manager: the first free bullet
// of the class is found in the manager's list of 128 and fired, and later ended back into its
// pool. The pools are made once, so a shot must not allocate: the benchmark counts the heap
// allocations made by fire-and-end pairs of anti-aircraft bullets and cannon shells (torpedoes
// start their rocking tween, which the tween service allocates).
//
// Goals: no allocation per anti-aircraft or cannon shot. The time of a shot grows with the
// members the first-free search passes (a cannon shot passes the 60 anti-aircraft bullets and
// asks each for its class), which is what the arguments (bullets already in flight) show.
// The program's assets are read from the build's bin folder (KS_ASSET_DIR).
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>

#include "engine/core/KsG.h"
#include "game/BulletManager.h"
#include "game/G.h"
#include "game/bullets/Bullet.h"
#include "game/bullets/BulletCannon.h"
#include "game/bullets/BulletGun.h"
#include "platform/runtime/ClassInfo.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/ProgramBoot.h"

namespace {

using platform::ClassInfo;
using platform::Ref;

// A headless game (for the hub's random generator and step) and one bullet manager.
struct ShotWorld {
    std::optional<testsupport::HeadlessGame> game;
    Ref<BulletManager> manager;

    ShotWorld() {
        testsupport::bootProgramForTests(KS_ASSET_DIR);
        testsupport::HeadlessGame::Options options;
        options.skipSplash = true;
        options.backendClock = true;
        game.emplace(nullptr, options);
        kestrel::KsG::elapsed = 0.016;
        G::init();
        manager = platform::create<BulletManager>();
    }
    ~ShotWorld() { manager->destroy(); }
};

// Fires and ends bullets of one class, with `inFlight` of them kept flying meanwhile.
void fireAndEnd(benchmark::State& state, const ClassInfo* bulletClass, int weapon,
                const Ref<BulletManager::Pool>& (*pool)(const BulletManager&)) {
    ShotWorld world;
    const int inFlight = static_cast<int>(state.range(0));
    for (int i = 0; i < inFlight; ++i)
        world.manager->fireBulletType(340, 256, bulletClass, 0, weapon);
    const auto& bullets = pool(*world.manager);
    long shots = 0;
    const long before = benchalloc::allocations.load();
    for (auto _ : state) {
        world.manager->fireBulletType(340, 256, bulletClass, 0, weapon);
        // The fired bullet is the first one that was free: the one right after those in flight.
        bullets->member(inFlight)->end();
        ++shots;
    }
    state.counters["allocations per shot"] =
        static_cast<double>(benchalloc::allocations.load() - before) / static_cast<double>(shots);
}

void BM_AntiAircraftShot(benchmark::State& state) {
    fireAndEnd(
        state, ClassInfo::of<bullets::BulletGun>(), 0,
        [](const BulletManager& m) -> const Ref<BulletManager::Pool>& { return m.bulletDCA; });
}
BENCHMARK(BM_AntiAircraftShot)->Arg(0)->Arg(30)->Arg(59);

void BM_CannonShot(benchmark::State& state) {
    fireAndEnd(
        state, ClassInfo::of<bullets::BulletCannon>(), 1,
        [](const BulletManager& m) -> const Ref<BulletManager::Pool>& { return m.bulletCannon; });
}
BENCHMARK(BM_CannonShot)->Arg(0)->Arg(7);

}  // namespace

BENCHMARK_MAIN();
