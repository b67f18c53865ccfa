// Sprite drawing, the engine's hot path: 2,000 sprites of one graphic drawn through the default
// camera each frame (culling, transform, one tile record each into one batched draw-stack item),
// plain and turned (the rotation path), and the whole frame with the tile batch rasterised.
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"

#include <vector>

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/scaleModes/BaseScaleMode.h"
#include "engine/math/KsPoint.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/Sprite.h"

namespace {

using kestrel::KsCamera;
using kestrel::KsG;
using kestrel::KsSprite;
using platform::Ref;

constexpr int SPRITES = 2000;

struct Scene {
    Ref<KsCamera> camera;
    std::vector<Ref<KsSprite>> sprites;

    explicit Scene(bool turned) {
        camera = benchworld::cameraWorld();
        for (int i = 0; i < SPRITES; ++i) {
            auto sprite = platform::create<KsSprite>(i % 660, (i * 7) % 490);
            sprite->makeGraphic(16, 16, static_cast<int>(0xFFFF8800u));
            if (turned) sprite->set_angle(i % 360);
            sprites.push_back(sprite);
        }
    }

    void draw() {
        camera->clearDrawStack();
        for (const auto& sprite : sprites) sprite->draw();
    }
};

void drawFrames(benchmark::State& state, bool turned, bool render) {
    Scene scene(turned);
    for (auto _ : state) {
        scene.draw();
        if (render) {
            scene.camera->canvas->get_graphics()->clear();
            scene.camera->render();
        }
        benchmark::DoNotOptimize(scene.camera->_headOfDrawStack.get());
    }
    state.SetItemsProcessed(state.iterations() * SPRITES);
}

void BM_SpriteDrawPlain(benchmark::State& state) { drawFrames(state, false, false); }
void BM_SpriteDrawTurned(benchmark::State& state) { drawFrames(state, true, false); }
void BM_SpriteDrawAndRender(benchmark::State& state) { drawFrames(state, false, true); }

BENCHMARK(BM_SpriteDrawPlain);
BENCHMARK(BM_SpriteDrawTurned);
BENCHMARK(BM_SpriteDrawAndRender);

}  // namespace

BENCHMARK_MAIN();
