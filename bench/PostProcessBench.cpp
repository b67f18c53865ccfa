// Cost of post-processing per frame: the GL part of a frame (the picture uploaded into the
// first pass, the passes drawn, the result read back) with one and with three inverting passes,
// at 680x512 and at the full-screen size 1434x1080, beside the software rendering of the same
// frame (a full-screen picture and 2000 rotated, tinted tiles). GL is Mesa's software GL
// through a surfaceless EGL context. Each iteration draws the frame without the passes and then
// with them, so both figures and their ratio come from the same run.

#include <benchmark/benchmark.h>

#include "bench/Lcg.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/KsG.h"
#include "engine/extras/postprocess/PostProcess.h"
#include "platform/backend/Application.h"
#include "platform/display/list/Bitmap.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Shape.h"
#include "platform/display/list/Stage.h"
#include "platform/display/list/Tilesheet.h"
#include "platform/gl/GLContext.h"
#include "platform/system/AssetLibrary.h"
#include "platform/system/Assets.h"
#include "tests/support/HeadlessWorld.h"

using namespace platform;

namespace {

const std::string kInvert =
    "precision mediump float;\nvarying vec2 vTexCoord;\nuniform sampler2D uImage0;\n"
    "void main() { vec4 c = texture2D(uImage0, vTexCoord); gl_FragColor = vec4(1.0 - c.rgb, 1.0); }";

class ShaderLibrary : public AssetLibrary {
public:
    bool exists(const std::string& id, OptionalAssetType) override { return id == "invert"; }
    std::optional<std::string> getText(const std::string& id) override {
        return id == "invert" ? std::optional<std::string>(kInvert) : std::nullopt;
    }
};

using benchworld::Lcg;

// The open stage, of the given size, shows a noisy full-screen picture under 2000 tiles.
void buildScene(int width, int height) {
    Lcg rng;
    auto picture = make<BitmapData>(width, height, false, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture->setPixel32(
                x, y,
                static_cast<int>(0xFF000000u | static_cast<std::uint32_t>(rng.next() * 0xFFFFFF)));
    Application::current()->addChild(make<Bitmap>(picture));

    auto sheetImage = make<BitmapData>(32, 32, true, static_cast<int>(0xC0E0A040u));
    auto sheet = make<Tilesheet>(sheetImage);
    Point centre(16, 16);
    sheet->addTileRect(Rectangle(0, 0, 32, 32), &centre);
    const double zoom = width / 680.0;
    std::vector<double> tiles;
    for (int i = 0; i < 2000; ++i) {
        const double angle = rng.next() * 6.283185307, scale = (0.6 + 0.8 * rng.next()) * zoom;
        const double cs = std::cos(angle) * scale, sn = std::sin(angle) * scale;
        const double record[] = {rng.next() * width,
                                 rng.next() * height,
                                 0,
                                 cs,
                                 sn,
                                 -sn,
                                 cs,
                                 0.5 + 0.5 * rng.next(),
                                 0.5 + 0.5 * rng.next(),
                                 0.5 + 0.5 * rng.next(),
                                 0.4 + 0.6 * rng.next()};
        tiles.insert(tiles.end(), std::begin(record), std::end(record));
    }
    auto shape = make<Shape>();
    sheet->drawTiles(*shape->get_graphics(), tiles, false,
                     Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_RGB | Tilesheet::TILE_ALPHA);
    Application::current()->addChild(shape);
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Arguments: width, height, number of passes.
void BM_PostProcessFrame(benchmark::State& state) {
    if (!GLContext::isAvailable()) {
        state.SkipWithError("no EGL display or GL device");
        return;
    }
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    testsupport::HeadlessWorld world;
    world.openStage(width, height, 60, 0);
    buildScene(width, height);
    Assets::registerLibrary("bench", make<ShaderLibrary>());
    Stage& stage = *Application::stage();

    auto layer = make<Sprite>();
    std::vector<Ref<kestrel::PostProcess>> passes;
    for (int i = 0; i < state.range(2); ++i) {
        passes.push_back(make<kestrel::PostProcess>("bench:invert"));
        if (i > 0) passes[static_cast<std::size_t>(i) - 1]->set_to(passes.back());
        layer->addChild(passes.back());
    }
    Application::current()->addChild(layer);

    double software = 0, withPasses = 0;
    for (auto _ : state) {
        layer->set_visible(false);
        software += millisecondsOf([&] { stage.renderFrame(); });
        layer->set_visible(true);
        withPasses += millisecondsOf([&] {
            passes.front()->capture();
            stage.renderFrame();
        });
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["software_ms"] = software / frames;
    state.counters["with_passes_ms"] = withPasses / frames;
    state.counters["gl_part_ms"] = (withPasses - software) / frames;
    state.counters["gl_part_per_software"] = (withPasses - software) / software;

    Application::current()->removeChild(layer);
    passes.clear();
}

BENCHMARK(BM_PostProcessFrame)
    ->Args({680, 512, 1})
    ->Args({680, 512, 3})
    ->Args({1434, 1080, 1})
    ->Args({1434, 1080, 3})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
