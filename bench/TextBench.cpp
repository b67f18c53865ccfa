// Text costs that happen during play: a log window appending lines through htmlText (every
// warning the engine writes) and a text sprite re-rendering its field after a change.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/display/text/Font.h"
#include "platform/display/text/TextField.h"
#include "platform/display/text/TextFormat.h"

using platform::Font;
using platform::make;
using platform::Ref;
using platform::TextField;
using platform::TextFormat;

namespace {

Ref<TextField> makeField(double width, double height) {
    auto field = make<TextField>();
    TextFormat format;
    format.font = "DejaVu Sans";
    format.size = 12;
    format.color = 0xFFFFFF;
    field->set_defaultTextFormat(format);
    field->set_multiline(true);
    field->set_wordWrap(true);
    field->set_width(width);
    field->set_height(height);
    return field;
}

const std::string LINE =
    "<font size='12' color='#FFFF00'><b>[WARNING] something happened &lt;42&gt;</b></font>";

// Below its 200-line limit a log appends to what the field reads back as HTML.
void BM_LogAppend(benchmark::State& state) {
    auto field = makeField(600, 300);
    std::string html;
    for (int i = 0; i < 199; ++i) html += LINE + "<br>";
    field->set_htmlText(html);
    for (auto _ : state) {
        field->set_htmlText(field->get_htmlText() + LINE + "<br>");
        field->set_scrollV(field->get_maxScrollV());
        benchmark::DoNotOptimize(field->bitmap().get());
    }
}
BENCHMARK(BM_LogAppend);

// At the limit every new line rebuilds the whole HTML from the 200 kept lines.
void BM_LogAppendAtCapacity(benchmark::State& state) {
    auto field = makeField(600, 300);
    std::string html;
    for (int i = 0; i < 200; ++i) html += LINE + "<br>";
    for (auto _ : state) {
        field->set_htmlText(html);
        field->set_scrollV(field->get_maxScrollV());
        benchmark::DoNotOptimize(field->bitmap().get());
    }
}
BENCHMARK(BM_LogAppendAtCapacity);

// A score-sized text changed and painted again.
void BM_BigTextRepaint(benchmark::State& state) {
    auto field = makeField(680, 120);
    TextFormat big;
    big.size = 46;
    field->set_defaultTextFormat(big);
    int n = 0;
    for (auto _ : state) {
        field->set_text("TALOR BRENNIK " + std::to_string(n++ % 10));
        benchmark::DoNotOptimize(field->bitmap().get());
    }
}
BENCHMARK(BM_BigTextRepaint);

}  // namespace

BENCHMARK_MAIN();
