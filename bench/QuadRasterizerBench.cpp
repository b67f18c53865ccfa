// The quad rasteriser's span paths, one against another, on one thread: 5,000 32x32 sprites
// drawn onto a 680x512 frame, either rotated, scaled, tinted and alpha-blended (gathers) or
// unrotated at scale 1 (the sea, the overlays, most sprites: contiguous loads), tinted and
// faded, or the same mirrored (sprites facing left: reversed contiguous loads); and the battle's
// backdrop, a scrolled opaque sea larger than the frame under a full-frame vignette overlay
// (two large untinted 1:1 quads: plain copies and blends); and sprites enlarged 1.36..1.84
// without turning (the battle's smoke puffs: gathers). Each scene runs on the scalar loops, on the
// AVX2 gather loop with the scalar row set-up ("before"), on AVX2 with gathers only, AVX2, AVX-512
// and AVX-512 with gathers only (the paths this CPU has); a summary after the benchmarks gives each
// path's speed-up over the scalar one and over "before", taken in the same run. Pin it to one core:
// taskset -c 3 bench_QuadRasterizerBench.

#include <benchmark/benchmark.h>

#include "bench/Lcg.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/display/renderer/QuadRasterizer.h"
#include "platform/display/renderer/SimdSpans.h"

using namespace platform;

namespace {

constexpr int kSprites = 5000, kSize = 32, kWidth = 680, kHeight = 512;

using benchworld::Lcg;

// A round blob with soft edges and transparent corners.
std::vector<std::uint32_t> makeSprite() {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
            const double a = std::clamp((15.5 - d) / 3, 0.0, 1.0);
            const std::uint32_t shade = (x * 7 + y * 3) & 0x1F;
            const std::uint32_t c = 0xE0C040u - (shade << 16 | shade << 8 | shade);
            pixels.push_back(c | static_cast<std::uint32_t>(a * 255) << 24);
        }
    return pixels;
}

// The battle's backdrop: an opaque sea larger than the frame, scrolled, and a full-frame
// overlay whose middle is clear and whose rim is part-transparent (a vignette).
constexpr int kSeaWidth = kWidth + 100, kSeaHeight = kHeight + 100;

std::vector<std::uint32_t> makeSea() {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kSeaHeight; ++y)
        for (int x = 0; x < kSeaWidth; ++x)
            pixels.push_back(0xFF000000u | static_cast<std::uint32_t>((x * 5 + y * 3) & 0x3F) << 8 |
                             static_cast<std::uint32_t>(0x80 + ((x ^ y) & 0x3F)));
    return pixels;
}

std::vector<std::uint32_t> makeOverlay() {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double dx = (x + 0.5) / kWidth - 0.5, dy = (y + 0.5) / kHeight - 0.5;
            const double a = std::clamp((std::hypot(dx, dy) - 0.25) * 2.5, 0.0, 1.0);
            pixels.push_back(static_cast<std::uint32_t>(a * 200) << 24 | 0x102030u);
        }
    return pixels;
}

struct Pictures {
    std::vector<std::uint32_t> sprite = makeSprite(), sea = makeSea(), overlay = makeOverlay();
};

enum Scene { Turned = 0, Plain = 1, Mirrored = 2, Backdrop = 3, Enlarged = 4 };

std::vector<TexturedQuad> makeBackdrop(const Pictures& pictures) {
    TexturedQuad sea;
    sea.pixels = pictures.sea.data();
    sea.stride = sea.width = kSeaWidth;
    sea.height = kSeaHeight;
    sea.toTarget = Matrix(1, 0, 0, 1, -50, -50);
    TexturedQuad overlay;
    overlay.pixels = pictures.overlay.data();
    overlay.stride = overlay.width = kWidth;
    overlay.height = kHeight;
    return {sea, overlay};
}

std::vector<TexturedQuad> makeScene(const Pictures& pictures, Scene scene) {
    if (scene == Backdrop) return makeBackdrop(pictures);
    const std::vector<std::uint32_t>& sprite = pictures.sprite;
    Lcg rng;
    std::vector<TexturedQuad> quads;
    for (int i = 0; i < kSprites; ++i) {
        TexturedQuad q;
        q.pixels = sprite.data();
        q.stride = q.width = q.height = kSize;
        const double angle = rng.range(0, 6.283185307), scale = rng.range(0.6, 1.4);
        const double x = std::floor(rng.range(0, kWidth)), y = std::floor(rng.range(0, kHeight));
        if (scene == Turned) {
            const double cs = std::cos(angle) * scale, sn = std::sin(angle) * scale;
            q.toTarget = Matrix(cs, sn, -sn, cs, x, y);
        } else if (scene == Enlarged) {
            q.toTarget = Matrix(1 + scale * 0.6, 0, 0, 1 + scale * 0.6, x, y);  // 1.36..1.84
        } else if (scene == Mirrored) {
            q.toTarget = Matrix(-1, 0, 0, 1, x + kSize, y);
        } else {
            q.toTarget = Matrix(1, 0, 0, 1, x, y);
        }
        q.color.kind = ColorMod::Tint;
        q.color.rm = static_cast<int>(rng.range(128, 256));
        q.color.gm = static_cast<int>(rng.range(128, 256));
        q.color.bm = static_cast<int>(rng.range(128, 256));
        q.color.am = static_cast<int>(rng.range(102, 256));
        quads.push_back(q);
    }
    return quads;
}

struct PathChoice {
    const char* name;
    SimdSpans::Level level;
    bool contiguous, vectorSetUp;
};
// "before": the AVX2 gather loop with the scalar row set-up, as it was.
constexpr PathChoice kPaths[] = {{"scalar", SimdSpans::Scalar, false, false},
                                 {"before", SimdSpans::Avx2, false, false},
                                 {"AVX2 gathers", SimdSpans::Avx2, false, true},
                                 {"AVX2", SimdSpans::Avx2, true, true},
                                 {"AVX-512", SimdSpans::Avx512, true, true},
                                 {"AVX-512 gathers", SimdSpans::Avx512, false, true}};
constexpr int kPathCount = sizeof(kPaths) / sizeof(kPaths[0]);
const char* const kScenes[] = {"rotated, tinted, alpha", "unrotated 1:1, tinted, alpha",
                               "mirrored 1:1, tinted, alpha", "sea and overlay, 1:1",
                               "enlarged, unrotated, alpha"};
constexpr int kSceneCount = sizeof(kScenes) / sizeof(kScenes[0]);

// (scene, path) -> ms per frame, the best of the repetitions (the least disturbed by the load).
std::map<std::pair<int, int>, double> msPerFrame;

void BM_Quads(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0)),
              pathIndex = static_cast<int>(state.range(1));
    const PathChoice& path = kPaths[pathIndex];
    if (path.level > SimdSpans::supported()) {
        state.SkipWithError("not supported by this CPU");
        return;
    }
    SimdSpans::force(path.level, path.contiguous, path.vectorSetUp);
    const Pictures pictures;
    const std::vector<TexturedQuad> quads = makeScene(pictures, static_cast<Scene>(scene));
    std::vector<std::uint32_t> frame(kWidth * kHeight);
    const RasterTarget target{frame.data(), kWidth, true, PixelRect{0, 0, kWidth, kHeight}};
    double seconds = 0;
    for (auto _ : state) {
        std::fill(frame.begin(), frame.end(), 0xFF102040u);
        const auto start = std::chrono::steady_clock::now();
        for (const TexturedQuad& q : quads) QuadRasterizer::draw(q, target);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(frame.data());
    }
    SimdSpans::reset();
    const double ms = seconds * 1000 / static_cast<double>(state.iterations());
    const auto known = msPerFrame.find({scene, pathIndex});
    if (known == msPerFrame.end() || ms < known->second) msPerFrame[{scene, pathIndex}] = ms;
    state.SetLabel(std::string(kScenes[scene]) + " / " + path.name);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(quads.size()));
}

// KS_BENCH_SMOKE (scripts/bench-smoke) runs each case once and briefly: these settings would
// override the command line's.
const bool smokeRun = std::getenv("KS_BENCH_SMOKE") != nullptr;

// Repeated (run with --benchmark_enable_random_interleaving=true to interleave the repetitions),
// so that a passing burst of load does not fall on one path only.
BENCHMARK(BM_Quads)
    ->ArgsProduct({{Turned, Plain, Mirrored, Backdrop, Enlarged}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(smokeRun ? 1 : 5)
    ->MinTime(smokeRun ? 0.01 : 0.2);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf(
        "\n5,000 32x32 sprites (or the backdrop) at %dx%d, one thread, best of the repetitions (drawing only,\n"
        "frame fill excluded):\n",
        kWidth, kHeight);
    for (int scene = 0; scene < kSceneCount; ++scene) {
        const auto scalar = msPerFrame.find({scene, 0}), before = msPerFrame.find({scene, 1});
        for (int p = 0; p < kPathCount; ++p) {
            const auto it = msPerFrame.find({scene, p});
            if (it == msPerFrame.end()) continue;
            std::printf("  %-30s %-15s %7.2f ms", kScenes[scene], kPaths[p].name, it->second);
            if (scalar != msPerFrame.end())
                std::printf("  %5.2fx scalar", scalar->second / it->second);
            if (before != msPerFrame.end())
                std::printf("  %5.2fx before", before->second / it->second);
            std::printf("\n");
        }
    }
    benchmark::Shutdown();
    return 0;
}
