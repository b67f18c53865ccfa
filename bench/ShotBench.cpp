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
#include <memory>
#include <new>

#include "app/ApplicationMain.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/KsState.h"
#include "engine/display/ParticleClasses.h"
#include "engine/display/TextClasses.h"
#include "game/BulletManager.h"
#include "game/G.h"
#include "game/bullets/Bullet.h"
#include "game/bullets/BulletCannon.h"
#include "game/bullets/BulletGun.h"
#include "platform/backend/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/runtime/Boot.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Process.h"

namespace {

using platform::Application;
using platform::ClassInfo;
using platform::Ref;

// A headless game (for the hub's random generator and step) and one bullet manager.
struct ShotWorld {
    Ref<kestrel::KsGame> game;
    Ref<BulletManager> manager;

    ShotWorld() {
        static bool booted = false;
        if (!booted) {
            booted = true;
            platform::Boot::add("display classes", [] {
                kestrel::registerTextClasses();
                kestrel::registerParticleClasses();
            });
            ApplicationMain::boot();
            platform::Process::setWorkingDirectory(KS_ASSET_DIR);
        }
        Application::useBackend(std::make_unique<platform::HeadlessBackend>());
        platform::WindowConfig config;
        config.width = 680;
        config.height = 512;
        Application::open(config);
        game = platform::make<kestrel::KsGame>(680, 512, ClassInfo::of<kestrel::KsState>(), 1.0,
                                               61, 61, true, false);
        Application::current()->addChild(game);
        kestrel::KsG::elapsed = 0.016;
        G::init();
        manager = platform::create<BulletManager>();
    }
    ~ShotWorld() {
        manager->destroy();
        manager = nullptr;
        Application::current()->removeChild(game);
        game = nullptr;
        // The hub's input managers leave the stage before the stage goes.
        kestrel::KsG::shutdown();
        Application::shutdown();
    }
};

// Fires and ends bullets of one class, with `inFlight` of them kept flying meanwhile.
void fireAndEnd(benchmark::State& state, const ClassInfo* bulletClass, int weapon,
                const Ref<BulletManager::Pool>& (*pool)(const BulletManager&)) {
    ShotWorld world;
    const int inFlight = static_cast<int>(state.range(0));
    for (int i = 0; i < inFlight; ++i) world.manager->fireBulletType(340, 256, bulletClass, 0, weapon);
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
    fireAndEnd(state, ClassInfo::of<bullets::BulletGun>(), 0,
               [](const BulletManager& m) -> const Ref<BulletManager::Pool>& { return m.bulletDCA; });
}
BENCHMARK(BM_AntiAircraftShot)->Arg(0)->Arg(30)->Arg(59);

void BM_CannonShot(benchmark::State& state) {
    fireAndEnd(state, ClassInfo::of<bullets::BulletCannon>(), 1,
               [](const BulletManager& m) -> const Ref<BulletManager::Pool>& { return m.bulletCannon; });
}
BENCHMARK(BM_CannonShot)->Arg(0)->Arg(7);

}  // namespace

BENCHMARK_MAIN();
