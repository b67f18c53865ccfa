// Renderer throughput: N 32x32 tiles, each rotated, scaled, tinted and alpha-blended, drawn onto
// a 680x512 frame (and the same scene zoomed onto 1434x1080), by our software renderer on 1, 2,
// 4 and 8 threads (bands), by SDL2's software renderer (SDL_RenderGeometry into a surface) and
// by SDL2's GLES2 renderer on Mesa's software GL (offscreen video driver; llvmpipe is given every
// core through LP_NUM_THREADS unless that is set). After the benchmarks a summary prints them
// side by side with ratios (--summary_only: the summary alone). Run it pinned to the cores it
// may use (taskset -c 0-7).

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "bench/Lcg.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/Tilesheet.h"
#include "platform/display/renderer/BandedRenderer.h"
#include "platform/display/renderer/RenderList.h"
#include "platform/display/renderer/SoftwareRenderer.h"

using namespace platform;

namespace {

constexpr int kTileSize = 32;
constexpr int kTileKinds = 4;
constexpr int kFlags = Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_RGB | Tilesheet::TILE_ALPHA;
constexpr int kStride = 11;

struct FrameSize {
    int width, height;
    double zoom;  // scene scale: the game zooms its 680x512 view to fill a 1080p screen
};
constexpr FrameSize kSmall{680, 512, 1.0};
constexpr FrameSize kLarge{1434, 1080, 1434.0 / 680.0};

using benchworld::Lcg;

// Four 32x32 sprites side by side: round blobs with soft edges and transparent corners.
Ref<BitmapData> makeSheetBitmap() {
    auto bitmap = make<BitmapData>(kTileSize * kTileKinds, kTileSize, true, 0);
    const unsigned colours[kTileKinds] = {0xFFE0C040u, 0xFF40C0E0u, 0xFFE04080u, 0xFFA0E060u};
    for (int k = 0; k < kTileKinds; ++k)
        for (int y = 0; y < kTileSize; ++y)
            for (int x = 0; x < kTileSize; ++x) {
                const double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
                const double a = std::clamp((15.5 - d) / 3, 0.0, 1.0);
                const unsigned shade = (x * 7 + y * 3) & 0x1F;
                const unsigned c = colours[k] - (shade << 16 | shade << 8 | shade);
                bitmap->setPixel32(k * kTileSize + x, y,
                                   static_cast<int>((c & 0xFFFFFFu) | unsigned(a * 255) << 24));
            }
    return bitmap;
}

// The tile records (x, y, id, a, b, c, d, r, g, b, alpha) of the 680x512 scene.
std::vector<double> makeScene(int count) {
    Lcg rng;
    std::vector<double> data;
    data.reserve(static_cast<std::size_t>(count) * kStride);
    for (int i = 0; i < count; ++i) {
        const double angle = rng.range(0, 6.283185307);
        const double scale = rng.range(0.6, 1.4);
        const double cs = std::cos(angle) * scale, sn = std::sin(angle) * scale;
        const double values[kStride] = {rng.range(0, kSmall.width),
                                        rng.range(0, kSmall.height),
                                        double(i % kTileKinds),
                                        cs,
                                        sn,
                                        -sn,
                                        cs,
                                        rng.range(0.5, 1),
                                        rng.range(0.5, 1),
                                        rng.range(0.5, 1),
                                        rng.range(0.4, 1)};
        data.insert(data.end(), values, values + kStride);
    }
    return data;
}

// --- our renderer -------------------------------------------------------------------------

struct OurScene {
    Ref<Tilesheet> sheet;
    std::vector<double> data;
    Ref<Graphics> graphics = make<Graphics>();
    RenderList list;
    RenderState state;
    BitmapData frame;
    BandedRenderer renderer;

    OurScene(int count, const FrameSize& size, int threads)
        : sheet(make<Tilesheet>(makeSheetBitmap())),
          data(makeScene(count)),
          frame(size.width, size.height, false, 0),
          renderer(threads) {
        const Point centre(16, 16);
        for (int k = 0; k < kTileKinds; ++k)
            sheet->addTileRect(Rectangle(k * kTileSize, 0, kTileSize, kTileSize), &centre);
        state.matrix.scale(size.zoom, size.zoom);
        record();
    }
    // What a game does before rasterising: the tiles parsed into the drawing, the drawing
    // listed (single-threaded).
    void record() {
        graphics->clear();
        sheet->drawTiles(*graphics, data, false, kFlags);
        list.clear();
        list.addGraphics(graphics, state);
    }
    // Cleared and drawn the way the stage draws a frame.
    void drawFrame() { renderer.render(list, 0, list.size(), frame, 0xFF203040u); }
};

// The same scene recorded anew every frame before it is drawn: the whole frame.
struct OurRecordedScene : OurScene {
    using OurScene::OurScene;
    void drawFrame() {
        record();
        OurScene::drawFrame();
    }
};

// --- SDL2 renderers -----------------------------------------------------------------------

// The scene as SDL geometry: four vertices and six indices per tile.
struct SdlGeometry {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    SdlGeometry(int count, const FrameSize& size, int sheetWidth) {
        const std::vector<double> data = makeScene(count);
        const double half = kTileSize / 2.0;
        const double corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        for (int i = 0; i < count; ++i) {
            const double* t = &data[static_cast<std::size_t>(i) * kStride];
            const SDL_Color colour{Uint8(t[7] * 255), Uint8(t[8] * 255), Uint8(t[9] * 255),
                                   Uint8(t[10] * 255)};
            const float u0 = float(t[2] * kTileSize / sheetWidth);
            const float u1 = float((t[2] + 1) * kTileSize / sheetWidth);
            const float uv[4][2] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
            const int base = static_cast<int>(vertices.size());
            for (int k = 0; k < 4; ++k) {
                const double px = corners[k][0], py = corners[k][1];
                const double x = (t[0] + t[3] * px + t[5] * py) * size.zoom;
                const double y = (t[1] + t[4] * px + t[6] * py) * size.zoom;
                vertices.push_back({{float(x), float(y)}, colour, {uv[k][0], uv[k][1]}});
            }
            for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
        }
    }
};

SDL_Surface* makeSdlSheetSurface() {
    const Ref<BitmapData> sheet = makeSheetBitmap();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, sheet->get_width(), sheet->get_height(), 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < sheet->get_height(); ++y)
        std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch,
                    sheet->pixels() + y * sheet->get_width(), sheet->get_width() * 4);
    return surface;
}

class SdlScene {
public:
    // kind: "software" (SDL_CreateSoftwareRenderer on a surface) or "opengles2" (offscreen
    // window on Mesa's software GL).
    SdlScene(int count, const FrameSize& size, const char* kind) : _size(size) {
        const bool gles = std::string(kind) == "opengles2";
        if (gles) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                fail("video init");
                return;
            }
            _window = SDL_CreateWindow("bench", 0, 0, size.width, size.height,
                                       SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
            if (!_window) {
                fail("window");
                return;
            }
            _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
        } else {
            _target = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32,
                                                     SDL_PIXELFORMAT_ARGB8888);
            _renderer = SDL_CreateSoftwareRenderer(_target);
        }
        if (!_renderer) {
            fail("renderer");
            return;
        }
        SDL_Surface* sheet = makeSdlSheetSurface();
        _texture = SDL_CreateTextureFromSurface(_renderer, sheet);
        SDL_FreeSurface(sheet);
        if (!_texture) {
            fail("texture");
            return;
        }
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(_texture, SDL_ScaleModeNearest);
        _geometry = std::make_unique<SdlGeometry>(count, size, kTileSize * kTileKinds);
        _readback.resize(static_cast<std::size_t>(size.width) * size.height);
    }
    ~SdlScene() {
        if (_texture) SDL_DestroyTexture(_texture);
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_window) SDL_DestroyWindow(_window);
        if (_target) SDL_FreeSurface(_target);
    }
    bool ok() const { return _error.empty(); }
    const std::string& error() const { return _error; }

    // One frame, finished: GL work is forced to complete by reading the frame back.
    void drawFrame() {
        SDL_SetRenderDrawColor(_renderer, 0x20, 0x30, 0x40, 0xFF);
        SDL_RenderClear(_renderer);
        SDL_RenderGeometry(_renderer, _texture, _geometry->vertices.data(),
                           static_cast<int>(_geometry->vertices.size()), _geometry->indices.data(),
                           static_cast<int>(_geometry->indices.size()));
        if (_window)
            SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, _readback.data(),
                                 _size.width * 4);
        else SDL_RenderFlush(_renderer);
    }

private:
    void fail(const char* what) { _error = std::string(what) + ": " + SDL_GetError(); }

    FrameSize _size;
    SDL_Window* _window = nullptr;
    SDL_Surface* _target = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    std::unique_ptr<SdlGeometry> _geometry;
    std::vector<Uint32> _readback;
    std::string _error;
};

// Time per frame is the benchmark's own time column (milliseconds).
void report(benchmark::State& state, int count) {
    state.counters["tiles/s"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
}

const FrameSize& sizeOf(const benchmark::State& state) { return state.range(1) ? kLarge : kSmall; }

void BM_Ours(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    OurScene scene(count, sizeOf(state), static_cast<int>(state.range(2)));
    for (auto _ : state) scene.drawFrame();
    report(state, count);
}

// Recording alone (one thread): the part of a game's frame that the threads do not share.
void BM_OursRecord(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    OurScene scene(count, kSmall, 1);
    for (auto _ : state) scene.record();
    report(state, count);
}
BENCHMARK(BM_OursRecord)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->ArgName("tiles")
    ->Unit(benchmark::kMillisecond);

template <const char* Kind>
void BM_Sdl(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    SdlScene scene(count, sizeOf(state), Kind);
    if (!scene.ok()) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    for (auto _ : state) scene.drawFrame();
    report(state, count);
}

// The camera's per-frame background: one vector rectangle over the whole frame, opaque or
// half transparent (state.range(0) is the alpha in percent).
void BM_OursBackgroundFill(benchmark::State& state) {
    const FrameSize& size = sizeOf(state);
    auto graphics = make<Graphics>();
    graphics->beginFill(0x336699, state.range(0) / 100.0);
    graphics->drawRect(0, 0, size.width, size.height);
    graphics->endFill();
    RenderList list;
    list.addGraphics(graphics, RenderState());
    BitmapData frame(size.width, size.height, false, 0);
    SoftwareRenderer renderer;
    for (auto _ : state) renderer.render(list, frame);
}
BENCHMARK(BM_OursBackgroundFill)
    ->ArgsProduct({{100, 50}, {0, 1}})
    ->ArgNames({"alpha%", "fullHD"})
    ->Unit(benchmark::kMillisecond);

constexpr char kSoftware[] = "software";
constexpr char kGles[] = "opengles2";

constexpr int kThreadCounts[] = {1, 2, 4, 8};

void sceneArgs(benchmark::internal::Benchmark* b) {
    for (int large : {0, 1})
        for (int n : {1000, 5000, 10000}) b->Args({n, large});
    b->ArgNames({"tiles", "fullHD"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

void oursArgs(benchmark::internal::Benchmark* b) {
    for (int large : {0, 1})
        for (int n : {1000, 5000, 10000})
            for (int threads : kThreadCounts) b->Args({n, large, threads});
    b->ArgNames({"tiles", "fullHD", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Ours)->Apply(oursArgs);
BENCHMARK(BM_Sdl<kSoftware>)->Name("BM_SdlSoftware")->Apply(sceneArgs);
BENCHMARK(BM_Sdl<kGles>)->Name("BM_SdlGles2Mesa")->Apply(sceneArgs);

// Average milliseconds per frame over about half a second of frames.
template <typename Scene>
double millisPerFrame(Scene& scene) {
    using Clock = std::chrono::steady_clock;
    scene.drawFrame();
    int frames = 0;
    const auto start = Clock::now();
    auto now = start;
    while (now - start < std::chrono::milliseconds(500) || frames < 3) {
        scene.drawFrame();
        ++frames;
        now = Clock::now();
    }
    return std::chrono::duration<double, std::milli>(now - start).count() / frames;
}

// Median milliseconds per frame of each of `scenes`, drawn in turns for about `seconds` (a
// run of frames of each per round, the order rotating) so that every figure sees the same
// load. A run's first frame is not counted: it pays for the previous scene's threads still
// looking for work, and for waking this scene's.
std::vector<double> interleavedMillis(const std::vector<std::function<void()>>& scenes,
                                      double seconds) {
    using Clock = std::chrono::steady_clock;
    constexpr int kRun = 8;
    const std::size_t n = scenes.size();
    std::vector<std::vector<double>> times(n);
    const auto start = Clock::now();
    for (std::size_t round = 0;
         round < 3 || Clock::now() - start < std::chrono::duration<double>(seconds); ++round)
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = (round + k) % n;
            scenes[i]();
            for (int frame = 1; frame < kRun; ++frame) {
                const auto before = Clock::now();
                scenes[i]();
                times[i].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            }
        }
    std::vector<double> medians;
    for (auto& t : times) {
        std::nth_element(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(t.size() / 2), t.end());
        medians.push_back(t[t.size() / 2]);
    }
    return medians;
}

void printSummary() {
    std::printf(
        "\nSummary: ms per frame (medians). Ours rasterising a recorded list on 1, 2, 4 and 8 threads,\n"
        "and the whole frame (recorded anew, then rasterised) on 1 and 4 threads, drawn in turns so\n"
        "that all see the same load; then SDL software (one thread) and SDL GLES2 on Mesa with\n"
        "LP_NUM_THREADS=%s, each on its own. Ratios: SDL soft / ours 1t, SDL GLES2 / ours 8t,\n"
        "ours 1t / ours 4t rasterising, and the same for the whole frame.\n",
        std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "(Mesa's default)");
    std::printf("%-10s %6s %8s %8s %8s %8s %8s %8s %9s %6s %9s %6s %6s %6s\n", "frame", "tiles",
                "ours 1t", "ours 2t", "ours 4t", "ours 8t", "whole 1t", "whole 4t", "SDL soft",
                "ratio", "SDL GLES2", "ratio", "4t x", "whole");
    for (const FrameSize* size : {&kSmall, &kLarge})
        for (int n : {1000, 5000, 10000}) {
            std::vector<std::unique_ptr<OurScene>> ours;
            for (int threads : kThreadCounts)
                ours.push_back(std::make_unique<OurScene>(n, *size, threads));
            OurRecordedScene whole1(n, *size, 1), whole4(n, *size, 4);
            std::vector<std::function<void()>> scenes;
            for (auto& scene : ours) scenes.push_back([&scene] { scene->drawFrame(); });
            scenes.push_back([&] { whole1.drawFrame(); });
            scenes.push_back([&] { whole4.drawFrame(); });
            const std::vector<double> t = interleavedMillis(scenes, 2.0);
            SdlScene soft(n, *size, kSoftware);
            const double s = soft.ok() ? millisPerFrame(soft) : NAN;
            SdlScene gles(n, *size, kGles);
            const double g = gles.ok() ? millisPerFrame(gles) : NAN;
            char frame[32];
            std::snprintf(frame, sizeof frame, "%dx%d", size->width, size->height);
            std::printf(
                "%-10s %6d %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %9.2f %6.2f %9.2f %6.2f %6.2f %6.2f\n",
                frame, n, t[0], t[1], t[2], t[3], t[4], t[5], s, s / t[0], g, g / t[3], t[0] / t[2],
                t[4] / t[5]);
        }
}

}  // namespace

int main(int argc, char** argv) {
    // Mesa's llvmpipe may use every core, as our renderer does with 8 threads.
    const std::string cores = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
    setenv("LP_NUM_THREADS", cores.c_str(), 0);
    // The side-by-side summary runs after a full run only, not for a filtered selection;
    // --summary_only runs it alone.
    bool summary = true, benchmarks = true;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).rfind("--benchmark_filter", 0) == 0) summary = false;
        if (std::string(argv[i]) == "--summary_only") benchmarks = false;
        else argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (benchmarks) benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (summary) printSummary();
    SDL_Quit();
    return 0;
}
