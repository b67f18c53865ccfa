// Batching sprite draws: one frame's worth of tile records (2,000 sprites, plain and coloured)
// written into a recycled draw-stack item, as a camera does every frame. After the first frame
// the item's storage is reused, so the steady state allocates nothing.
#include <benchmark/benchmark.h>

#include "engine/graphics/tile/KsDrawStackItem.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"

namespace {

using kestrel::KsDrawStackItem;
using kestrel::KsMatrix;
using kestrel::KsPoint;
using platform::Ref;

constexpr int SPRITES = 2000;

void writeFrame(benchmark::State& state, bool colored) {
    auto item = platform::make<KsDrawStackItem>();
    item->colored = colored;
    auto matrix = platform::make<KsMatrix>(0.8, 0.6, -0.6, 0.8, 0, 0);
    Ref<KsPoint> position = KsPoint::get();
    for (auto _ : state) {
        item->reset();
        for (int i = 0; i < SPRITES; ++i) {
            position->set(i % 680, i / 680);
            item->setDrawData(position, i & 63, matrix, colored, static_cast<int>(0xFF336699u),
                              0.75);
        }
        benchmark::DoNotOptimize(item->drawData.data());
    }
    state.SetItemsProcessed(state.iterations() * SPRITES);
}

void BM_DrawStackPlainRecords(benchmark::State& state) { writeFrame(state, false); }
void BM_DrawStackColoredRecords(benchmark::State& state) { writeFrame(state, true); }

BENCHMARK(BM_DrawStackPlainRecords);
BENCHMARK(BM_DrawStackColoredRecords);

}  // namespace

BENCHMARK_MAIN();
