// Particles, the battle's heaviest load: 6,000 live smoke particles (alpha and scale ranges, as
// the game's smoke trails set them) updated and drawn through the default camera every frame,
// while a stream keeps relaunching members of the capped emitter in rotation. Reports the
// frame time and the heap allocations per frame once the pool is filled (expected: none).
// The second figure also renders the camera (its draw commands recorded into its canvas) and
// rasterises that canvas into a 680x512 bitmap with the software renderer, as a frame of the
// game would be.
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"

#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/scaleModes/BaseScaleMode.h"
#include "engine/display/particles/KsParticle.h"
#include "engine/display/particles/KsTypedEmitter.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRandom.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Graphics.h"
#include "platform/geom/Rectangle.h"
#include "platform/display/list/Sprite.h"

namespace {

using kestrel::KsCamera;
using kestrel::KsG;
using kestrel::KsTypedEmitter;
using platform::Ref;

constexpr int PARTICLES = 6000;
constexpr double STEP = 0.016;

struct Scene {
    Ref<KsCamera> camera;
    Ref<KsTypedEmitter> emitter;
    Ref<platform::BitmapData> screen = platform::make<platform::BitmapData>(680, 512, false, 0);

    Scene() {
        camera = benchworld::cameraWorld();
        KsG::random = platform::make<kestrel::KsRandom>(1);

        emitter = platform::make<KsTypedEmitter>(340, 256, PARTICLES);
        emitter->makeParticles(8, 8, static_cast<int>(0xFF808080u), PARTICLES);
        emitter->setSize(200, 150);
        emitter->lifespan->set(1000, 1000);  // every particle stays alive: 6,000 on screen
        emitter->alpha->set(0.9, 1, 0.3, 0.45);
        emitter->scale->set(0.4, 0.4, 0.5, 0.5, 0.6, 0.6, 0.7, 0.7);
        emitter->speed->set(10, 30);
        emitter->start(true);
        emitter->update(STEP);  // the explosion launches all of them
        // Then a stream relaunches about 80 members a frame, in rotation.
        emitter->start(false, 0.0002);
        for (int i = 0; i < 10; ++i) frame(false);  // warm-up: draw stacks reach their size
    }

    void frame(bool render) {
        emitter->update(STEP);
        camera->clearDrawStack();
        emitter->draw();
        if (render) {
            camera->canvas->get_graphics()->clear();
            camera->render();
            screen->fillRect(platform::Rectangle(0, 0, 680, 512), static_cast<int>(0xFF000000u));
            screen->draw(*camera->canvas);
        }
    }
};

void runFrames(benchmark::State& state, bool render) {
    Scene scene;
    long before = benchalloc::allocations.load();
    for (auto _ : state) {
        scene.frame(render);
        benchmark::DoNotOptimize(scene.camera->_headOfDrawStack.get());
        benchmark::DoNotOptimize(scene.screen->getPixel32(340, 256));
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(benchalloc::allocations.load() - before) /
                           static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * PARTICLES);
}

void BM_ParticlesUpdateAndDraw(benchmark::State& state) { runFrames(state, false); }
void BM_ParticlesUpdateDrawAndRasterise(benchmark::State& state) { runFrames(state, true); }

BENCHMARK(BM_ParticlesUpdateAndDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticlesUpdateDrawAndRasterise)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
