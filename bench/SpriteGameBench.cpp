// The whole engine under load: N sprites that move, turn and fade, updated and drawn by a KsGame
// on the headless backend at 680x512, each frame rasterised by the software renderer. It
// reports the time of one frame for several N, the largest N whose frames still fit the 61 fps
// budget, and, for comparison, the same number of tiles drawn straight through the platform's
// tile batch (no engine), which is the renderer's raw throughput.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/KsSprite.h"
#include "engine/core/KsState.h"
#include "engine/math/KsPoint.h"
#include "platform/backend/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/Sprite.h"
#include "platform/display/list/Stage.h"
#include "platform/display/list/Tilesheet.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ClassBuilder.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using kestrel::KsSprite;
using platform::Ref;

constexpr int WIDTH = 680;
constexpr int HEIGHT = 512;
constexpr int FRAME_RATE = 61;
constexpr double FRAME_BUDGET_MS = 1000.0 / FRAME_RATE;
constexpr int SPRITE_SIZE = 16;

// How many sprites the next field state makes (the state is built by the game, by class).
int g_spriteCount = 0;

// A sprite that drifts, turns, fades in and out, and wraps around the screen's edges.
class DriftingSprite : public KsSprite {
public:
    using KsSprite::KsSprite;

    void update(double elapsed) override {
        KsSprite::update(elapsed);
        _phase += elapsed * 2.0;
        set_alpha(0.55 + 0.45 * std::sin(_phase));
        wrap();
    }

    double _phase = 0;

private:
    void wrap() {
        if (x < -SPRITE_SIZE) x += WIDTH + SPRITE_SIZE;
        if (x > WIDTH) x -= WIDTH + SPRITE_SIZE;
        if (y < -SPRITE_SIZE) y += HEIGHT + SPRITE_SIZE;
        if (y > HEIGHT) y -= HEIGHT + SPRITE_SIZE;
    }
};

class SpriteFieldState : public kestrel::KsState {
public:
    void create() override {
        kestrel::KsState::create();
        std::mt19937 random(7);
        std::uniform_real_distribution<double> across(0, WIDTH), down(0, HEIGHT);
        std::uniform_real_distribution<double> speed(-80, 80), spin(-180, 180), phase(0, 6.28);
        for (int i = 0; i < g_spriteCount; ++i) {
            auto sprite = platform::create<DriftingSprite>(across(random), down(random));
            sprite->makeGraphic(SPRITE_SIZE, SPRITE_SIZE, static_cast<int>(0xFFFF8800u));
            sprite->velocity->set(speed(random), speed(random));
            sprite->angularVelocity = spin(random);
            sprite->_phase = phase(random);
            add(sprite);
        }
    }
};

// The engine booted as the tests boot it, with the field state known by name.
const platform::ClassInfo* fieldStateClass() {
    testsupport::bootEngineForTests();
    static const platform::ClassInfo* field =
        &platform::ClassInfo::define<SpriteFieldState>("bench.SpriteFieldState")
             .parent<kestrel::KsState>()
             .info();
    return field;
}

// One game with `count` sprites on a fresh headless stage; frames run through the backend.
class SpriteGame {
public:
    explicit SpriteGame(int count) {
        g_spriteCount = count;
        testsupport::HeadlessGame::Options options;
        options.stageWidth = options.gameWidth = WIDTH;
        options.stageHeight = options.gameHeight = HEIGHT;
        options.updateFramerate = options.drawFramerate = FRAME_RATE;
        options.skipSplash = true;
        options.backendClock = true;
        _game = std::make_unique<testsupport::HeadlessGame>(fieldStateClass(), options);
        // The first frames switch to the state and build its sprites.
        for (int i = 0; i < 5; ++i) frame();
    }

    void frame() { _game->backend().step(); }

    // The mean wall time of one frame over `frames` frames, in milliseconds.
    double meanFrameMs(int frames) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) frame();
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        return spent.count() / frames;
    }

private:
    std::unique_ptr<testsupport::HeadlessGame> _game;
};

void BM_SpriteGameFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    SpriteGame game(count);
    for (auto _ : state) game.frame();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SpriteGameFrame)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond);

// Bisects for the largest sprite count whose mean frame fits the 61 fps budget.
void BM_LargestSpriteCountAt61Fps(benchmark::State& state) {
    int largest = 0;
    for (auto _ : state) {
        int low = 100, high = 40000;
        while (high - low > 50) {
            const int middle = (low + high) / 2;
            SpriteGame game(middle);
            if (game.meanFrameMs(40) <= FRAME_BUDGET_MS) low = middle;
            else high = middle;
        }
        largest = low;
    }
    state.counters["sprites"] = largest;
}
BENCHMARK(BM_LargestSpriteCountAt61Fps)->Iterations(1)->Unit(benchmark::kSecond);

// The same scene without the engine: one tile batch of `count` turned, faded 16x16 tiles
// rasterised on the stage each frame. The ratio of the two frame times is the engine's overhead.
void BM_RawTileFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    testsupport::HeadlessWorld world;
    world.openStage(WIDTH, HEIGHT, FRAME_RATE);
    auto image = platform::make<platform::BitmapData>(SPRITE_SIZE, SPRITE_SIZE, true,
                                                      static_cast<int>(0xFFFF8800u));
    auto sheet = platform::make<platform::Tilesheet>(image);
    const platform::Point centre(SPRITE_SIZE / 2.0, SPRITE_SIZE / 2.0);
    sheet->addTileRect(platform::Rectangle(0, 0, SPRITE_SIZE, SPRITE_SIZE), &centre);
    auto layer = platform::make<platform::Sprite>();
    platform::Application::current()->addChild(layer);

    std::mt19937 random(7);
    std::uniform_real_distribution<double> across(0, WIDTH), down(0, HEIGHT), turn(0, 6.28);
    std::vector<double> data;
    for (int i = 0; i < count; ++i) {
        data.insert(data.end(), {across(random), down(random), 0, turn(random), 0.7});
    }
    const int flags = platform::Tilesheet::TILE_ROTATION | platform::Tilesheet::TILE_ALPHA;
    for (auto _ : state) {
        layer->get_graphics()->clear();
        sheet->drawTiles(*layer->get_graphics(), data, false, flags);
        world.backend().step();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RawTileFrame)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
