// A text sprite rebuilding its bitmap after a change, as a score counter or a prompt does:
// plain, with a 2-pixel shadow, and with 2-pixel outlines (16 and 8 border copies). The
// bitmap keeps its size, so each rebuild clears and redraws the same cached graphic.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/display/text/KsText.h"
#include "engine/display/text/KsTextBorderStyle.h"
#include "engine/graphics/KsGraphic.h"
#include "tests/support/EngineBoot.h"
#include "tests/support/FreshBitmapCache.h"

namespace {

using kestrel::KsG;
using kestrel::KsText;
using kestrel::KsTextBorderStyle;
using platform::Ref;

void BM_TextRegen(benchmark::State& state) {
    testsupport::bootEngineForTests();
    testsupport::FreshBitmapCache cache;
    const Ref<KsText> text = platform::create<KsText>(0, 0, 200, "SCORE 00000", 24);
    text->setBorderStyle(static_cast<KsTextBorderStyle>(state.range(0)), 0x000000, 2);
    text->calcFrame();
    int score = 0;
    for (auto _ : state) {
        text->set_text("SCORE " + std::to_string(10000 + (++score % 90000)));
        text->calcFrame();
        benchmark::DoNotOptimize(text->graphic);
    }
    state.SetLabel(std::to_string(text->graphic->width) + "x" +
                   std::to_string(text->graphic->height));
    text->destroy();
}

BENCHMARK(BM_TextRegen)
    ->Arg(static_cast<int>(KsTextBorderStyle::NONE))
    ->Arg(static_cast<int>(KsTextBorderStyle::SHADOW))
    ->Arg(static_cast<int>(KsTextBorderStyle::OUTLINE))
    ->Arg(static_cast<int>(KsTextBorderStyle::OUTLINE_FAST))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
