// What reading 16 MiB of serialized text (the largest save slot or manifest) costs, by the
// shape of the text: the time beside that of a text of one 16 MiB string (one decoding pass and
// one copy: the least any text of that size costs), and the most heap memory held at once
// while reading beside the text's size. Every shape is read whole: at 16 MiB no text has more
// values than the reader's budget (TextUnserializer::MAX_VALUES, one per byte), so the texts of
// one-letter values are the dearest a slot can be. One string referenced until the text is
// 16 MiB long stops copying at the budget of repeated strings and is read on to its end. Each
// iteration reads the string and then the shape, so both times and their ratio come from the
// same run (the string's time varies most: with how much memory the heap kept from the reads
// before; the peak is steady). A smoke run (scripts/bench-smoke) reads texts of 1 MiB, once.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "platform/runtime/Error.h"
#include "platform/runtime/TextUnserializer.h"

namespace {

std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> peakBytes{0};

void countIn(void* block) {
    const std::size_t held = heldBytes += malloc_usable_size(block);
    std::size_t peak = peakBytes.load(std::memory_order_relaxed);
    while (held > peak && !peakBytes.compare_exchange_weak(peak, held)) {
    }
}

void countOut(void* block) {
    if (block) heldBytes -= malloc_usable_size(block);
}

}  // namespace

// The heap of this benchmark counts the bytes it holds and the most it held. Kept out of line,
// as in bench/AllocationCounter.h: inlined, the pairing with free() looks mismatched to the
// compiler's allocation checks.
[[gnu::noinline]] void* operator new(std::size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    countIn(block);
    return block;
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* block) noexcept {
    countOut(block);
    std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}
[[gnu::noinline]] void operator delete[](void* block) noexcept { operator delete(block); }
[[gnu::noinline]] void operator delete[](void* block, std::size_t) noexcept {
    operator delete(block);
}

namespace {

const std::size_t TEXT_BYTES =
    std::getenv("KS_BENCH_SMOKE") ? std::size_t{1} << 20 : std::size_t{16} << 20;

// `open`, then `unit(i)` for i = 0, 1, ... until the text holds TEXT_BYTES, then `close`.
std::string textOf(const std::string& open, const std::string& close,
                   const std::function<std::string(int)>& unit) {
    std::string text = open;
    text.reserve(TEXT_BYTES + 64);
    for (int i = 0; text.size() + close.size() < TEXT_BYTES; ++i) text += unit(i);
    return text + close;
}

// One string of TEXT_BYTES letters.
std::string oneString() {
    std::string text = "y";
    text.append(std::to_string(TEXT_BYTES)).append(":").append(TEXT_BYTES, 's');
    return text;
}

std::string fourLetterName(int i) {
    static constexpr char LETTERS[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string name = "y4:";
    for (int digit = 0; digit < 4; ++digit) name += LETTERS[(i >> (6 * digit)) & 63];
    return name;
}

struct Reading {
    double milliseconds = 0;
    std::size_t peakBytes = 0;  // above what was held before
};

Reading read(const std::string& text) {
    std::string copy = text;
    const std::size_t before = heldBytes.load();
    peakBytes = before;
    const auto start = std::chrono::steady_clock::now();
    try {
        platform::Dynamic value = platform::TextUnserializer::runUntrusted(std::move(copy));
        benchmark::DoNotOptimize(value);
    } catch (const platform::Error&) {
        // refused past a bound: what it cost up to there is what is measured
    }
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            peakBytes.load() - before};
}

void readShape(benchmark::State& state, const std::string& text) {
    const std::string string = oneString();
    double stringMs = 0, shapeMs = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        stringMs += read(string).milliseconds;
        const Reading shape = read(text);
        shapeMs += shape.milliseconds;
        peak = std::max(peak, shape.peakBytes);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["shape_ms"] = shapeMs / runs;
    state.counters["one_string_ms"] = stringMs / runs;
    state.counters["time_per_one_string"] = shapeMs / stringMs;
    state.counters["peak_MiB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["peak_per_text_byte"] = static_cast<double>(peak) / text.size();
}

std::string unitsOf(const std::string& open, const std::string& close, const std::string& unit) {
    return textOf(open, close, [&unit](int) { return unit; });
}

std::string entryOfIntMap(int i) { return std::string(":").append(std::to_string(i)) + 'n'; }

void BM_OneString(benchmark::State& state) { readShape(state, oneString()); }
void BM_ArrayOfNulls(benchmark::State& state) { readShape(state, unitsOf("a", "h", "n")); }
void BM_ListOfNulls(benchmark::State& state) { readShape(state, unitsOf("l", "h", "n")); }
void BM_EmptyObjects(benchmark::State& state) { readShape(state, unitsOf("a", "h", "og")); }
void BM_EmptyStrings(benchmark::State& state) { readShape(state, unitsOf("a", "h", "y0:")); }
void BM_ByteBuffers(benchmark::State& state) { readShape(state, unitsOf("a", "h", "s0:")); }
void BM_Dates(benchmark::State& state) {
    readShape(state, unitsOf("a", "h", "v2026-12-14 16:05:09"));
}
void BM_ObjectOfDistinctNames(benchmark::State& state) {
    readShape(state, textOf("o", "g", [](int i) { return fourLetterName(i) + "n"; }));
}
void BM_StringMapOfDistinctKeys(benchmark::State& state) {
    readShape(state, textOf("b", "h", [](int i) { return fourLetterName(i) + "n"; }));
}
void BM_IntMapOfDistinctKeys(benchmark::State& state) {
    readShape(state, textOf("q", "h", entryOfIntMap));
}
void BM_ObjectMapOfNanKeys(benchmark::State& state) { readShape(state, unitsOf("M", "h", "kn")); }
// A string of a sixteenth of the text, then references to it: 16 of them are copied (at
// 16 MiB, the budget of repeated strings), the rest only read.
void BM_StringReferences(benchmark::State& state) {
    const std::size_t length = TEXT_BYTES / 16;
    const std::string head = "ay" + std::to_string(length) + ":" + std::string(length, 's');
    readShape(state, textOf(head, "h", [](int) { return std::string("R0"); }));
}

// A smoke run reads each text once.
const int RUNS = std::getenv("KS_BENCH_SMOKE") ? 1 : 3;

}  // namespace

BENCHMARK(BM_OneString)->Unit(benchmark::kMillisecond)->Iterations(RUNS);
BENCHMARK(BM_ArrayOfNulls)->Unit(benchmark::kMillisecond)->Iterations(RUNS);
BENCHMARK(BM_ListOfNulls)->Unit(benchmark::kMillisecond)->Iterations(RUNS);
BENCHMARK(BM_EmptyObjects)->Unit(benchmark::kMillisecond)->Iterations(RUNS);
BENCHMARK(BM_EmptyStrings)->Unit(benchmark::kMillisecond)->Iterations(RUNS);
BENCHMARK(BM_ByteBuffers)->Unit(benchmark::kMillisecond)->Iterations(RUNS);
BENCHMARK(BM_Dates)->Unit(benchmark::kMillisecond)->Iterations(RUNS);
BENCHMARK(BM_ObjectOfDistinctNames)->Unit(benchmark::kMillisecond)->Iterations(RUNS);
BENCHMARK(BM_StringMapOfDistinctKeys)->Unit(benchmark::kMillisecond)->Iterations(RUNS);
BENCHMARK(BM_IntMapOfDistinctKeys)->Unit(benchmark::kMillisecond)->Iterations(RUNS);
BENCHMARK(BM_ObjectMapOfNanKeys)->Unit(benchmark::kMillisecond)->Iterations(RUNS);
BENCHMARK(BM_StringReferences)->Unit(benchmark::kMillisecond)->Iterations(RUNS);

BENCHMARK_MAIN();
