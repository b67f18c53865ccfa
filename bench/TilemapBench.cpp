// Tilemaps under load: a 200 x 200 map of 16-pixel tiles drawn full screen at 1434 x 1080 (the
// 680 x 512 game zoomed to a 1920 x 1080 screen) through a camera that scrolls every frame;
// 1,000 sprites moving and colliding with the map tile by tile; and a path search across the map.
// Reports the frame and call times, the collisions per frame, the path length, and the heap
// allocations per frame (the aim: none in the steady state of drawing and colliding).
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"

#include "bench/AllocationCounter.h"

#include <random>
#include <vector>

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/scaleModes/BaseScaleMode.h"
#include "engine/extras/tile/KsTilemap.h"
#include "engine/graphics/tile/KsDrawStackItem.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRandom.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/Sprite.h"

namespace {

using kestrel::KsCamera;
using kestrel::KsG;
using kestrel::KsObject;
using kestrel::KsPoint;
using kestrel::KsSprite;
using kestrel::KsTilemap;
using platform::Ref;

constexpr int MAP_TILES = 200;
constexpr int TILE = 16;
constexpr int FRAMES = 16;
constexpr int SPRITES = 1000;
constexpr double STEP = 0.016;
constexpr double ZOOM = 1434.0 / 680.0;

struct Scene {
    Ref<KsCamera> camera;
    Ref<KsTilemap> map;
    std::vector<Ref<KsSprite>> sprites;
    // The screen the camera is rasterised into.
    Ref<platform::Sprite> root = platform::make<platform::Sprite>();
    Ref<platform::BitmapData> screen = platform::make<platform::BitmapData>(1434, 1080, true, 0);

    Scene() {
        camera = benchworld::cameraWorld(ZOOM);
        KsG::random = platform::make<kestrel::KsRandom>(1);
        root->addChild(camera->flashSprite);

        // A sheet of 16 tiles; a quarter of the cells are walls (values 12 to 15).
        auto sheet = platform::make<platform::BitmapData>(TILE * FRAMES, TILE, true, 0);
        for (int x = 0; x < TILE * FRAMES; ++x) {
            for (int y = 0; y < TILE; ++y)
                sheet->setPixel32(x, y, static_cast<int>(0xFF000000u | (x * 0x010305)));
        }
        std::mt19937 random(7);
        std::uniform_int_distribution<int> value(0, FRAMES - 1);
        std::vector<int> cells(MAP_TILES * MAP_TILES);
        for (int& cell : cells) cell = value(random);
        // The path's end cells and their neighbours are open.
        for (int corner : {0, MAP_TILES - 2}) {
            for (int r = corner; r < corner + 2; ++r) {
                for (int c = corner; c < corner + 2; ++c) cells[r * MAP_TILES + c] = 1;
            }
        }
        map = platform::create<KsTilemap>();
        map->loadMapFromArray(cells, MAP_TILES, MAP_TILES, platform::Dynamic(sheet), TILE, TILE,
                              std::nullopt, 0, 1, 12);

        std::uniform_real_distribution<double> across(0, MAP_TILES * TILE), speed(-300, 300);
        for (int i = 0; i < SPRITES; ++i) {
            auto sprite = platform::create<KsSprite>(across(random), across(random));
            sprite->makeGraphic(10, 10, static_cast<int>(0xFFFFFFFFu));
            sprite->velocity->set(speed(random), speed(random));
            sprite->elasticity = 1;  // bounce off the walls and keep moving
            sprites.push_back(sprite);
        }
    }

    void draw(int frame, bool render) {
        camera->scroll->set((frame * 3) % 2000, (frame * 2) % 2000);
        camera->clearDrawStack();
        map->draw();
        if (render) {
            camera->canvas->get_graphics()->clear();
            camera->render();
            screen->draw(*root);
        }
    }

    int collide() {
        int collisions = 0;
        for (const auto& sprite : sprites) {
            sprite->update(STEP);
            if (KsObject::separate(sprite, map)) ++collisions;
            // Bounce back into the map at its edges.
            if (sprite->x < 0 || sprite->x > MAP_TILES * TILE) sprite->velocity->x *= -1;
            if (sprite->y < 0 || sprite->y > MAP_TILES * TILE) sprite->velocity->y *= -1;
        }
        return collisions;
    }
};

void perFrameAllocations(benchmark::State& state, long before) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(benchalloc::allocations.load() - before) /
                           static_cast<double>(state.iterations()));
}

void runDraw(benchmark::State& state, bool render) {
    Scene scene;
    for (int i = 0; i < 10; ++i) scene.draw(i, render);  // draw stacks reach their size
    int frame = 10;
    const long before = benchalloc::allocations.load();
    for (auto _ : state) scene.draw(frame++, render);
    perFrameAllocations(state, before);
    int floats = 0;
    for (auto item = scene.camera->_headOfDrawStack; item; item = item->next)
        floats += item->position;
    state.counters["tiles_per_frame"] = floats / kestrel::KsDrawStackItem::RECORD_LENGTH;
}

void BM_TilemapDraw(benchmark::State& state) { runDraw(state, false); }
void BM_TilemapDrawAndRender(benchmark::State& state) { runDraw(state, true); }

void BM_TilemapCollide1000Sprites(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 10; ++i) scene.collide();
    long collisions = 0;
    const long before = benchalloc::allocations.load();
    for (auto _ : state) collisions += scene.collide();
    perFrameAllocations(state, before);
    state.counters["collisions_per_frame"] =
        static_cast<double>(collisions) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * SPRITES);
}

void BM_TilemapPathAcross(benchmark::State& state) {
    Scene scene;
    const double far = MAP_TILES * TILE - TILE / 2.0;
    std::size_t points = 0;
    for (auto _ : state) {
        auto path =
            scene.map->findPath(KsPoint::get(TILE / 2.0, TILE / 2.0), KsPoint::get(far, far));
        points = path ? path->size() : 0;
        benchmark::DoNotOptimize(points);
    }
    state.counters["path_points"] = static_cast<double>(points);
}

BENCHMARK(BM_TilemapDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TilemapDrawAndRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TilemapCollide1000Sprites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TilemapPathAcross)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
