#include "GrowthCheck.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KS_GROWTH_ALLOCATION_HOOKS 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

namespace testsupport {

namespace {

struct Tally {
    long long count = 0;
    long long bytes = 0;
    long long held = 0;
    long long peak = 0;
};

// Set on the measuring thread only, so that blocks of other threads (the mixer's, a worker
// pool's) never count.
thread_local Tally* tally = nullptr;

#ifdef KS_GROWTH_ALLOCATION_HOOKS
void onAllocate(const volatile void*, std::size_t size) {
    Tally* counting = tally;
    if (!counting) return;
    counting->count += 1;
    counting->bytes += static_cast<long long>(size);
    counting->held += static_cast<long long>(size);
    counting->peak = std::max(counting->peak, counting->held);
}

void onRelease(const volatile void* block) {
    Tally* counting = tally;
    const void* plain = const_cast<const void*>(block);
    if (!counting || !plain || !__sanitizer_get_ownership(plain)) return;
    counting->held -= static_cast<long long>(__sanitizer_get_allocated_size(plain));
}

bool installHooks() { return __sanitizer_install_malloc_and_free_hooks(onAllocate, onRelease); }
#else
bool installHooks() { return false; }
#endif

bool hooksInstalled() {
    static const bool installed = installHooks();
    return installed;
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class Counting {
public:
    explicit Counting(Tally& into) { tally = &into; }
    ~Counting() { tally = nullptr; }
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;
};

GrowthCost measureOnce(const std::function<void()>& work) {
    Tally counted;
    double start = 0;
    double end = 0;
    {
        const Counting counting(counted);
        start = threadCpuSeconds();
        work();
        end = threadCpuSeconds();
    }
    return {end - start, counted.count, counted.bytes, counted.peak};
}

GrowthCost least(const GrowthCost& a, const GrowthCost& b) {
    return {std::min(a.cpuSeconds, b.cpuSeconds), std::min(a.allocations, b.allocations),
            std::min(a.allocatedBytes, b.allocatedBytes), std::min(a.peakBytes, b.peakBytes)};
}

GrowthCost leastOf(int readings, const std::function<void()>& work) {
    GrowthCost best = measureOnce(work);
    for (int run = 1; run < readings; ++run) best = least(best, measureOnce(work));
    return best;
}

// Below these a cost is too small to compare: the larger input is held to a multiple of them.
// Only a row stopped by its cap can come near them.
constexpr double LEAST_CPU_SECONDS = 0.002;
constexpr long long LEAST_ALLOCATIONS = 64;
constexpr long long LEAST_BYTES = 64 << 10;
constexpr long long SLACK_HELD_BYTES = 1 << 20;

// A CPU time over its limit is measured again, the larger input's reading at most this many
// times more.
constexpr int MEASURED_AGAIN = 2;

std::string bytesInWords(double bytes) {
    char text[32];
    if (bytes >= (1 << 20)) std::snprintf(text, sizeof text, "%.1f MiB", bytes / (1 << 20));
    else if (bytes >= 1024) std::snprintf(text, sizeof text, "%.1f KiB", bytes / 1024);
    else std::snprintf(text, sizeof text, "%.0f B", bytes);
    return text;
}

std::string times(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fx", ratio);
    return text;
}

std::string costInWords(std::size_t count, std::size_t inputBytes, const GrowthCost& cost) {
    char cpu[32];
    std::snprintf(cpu, sizeof cpu, "%.1f ms CPU", cost.cpuSeconds * 1000);
    std::ostringstream words;
    words << count << " (" << bytesInWords(static_cast<double>(inputBytes)) << ") in: " << cpu;
    if (allocationsCounted()) {
        words << ", " << cost.allocations << " allocations, "
              << bytesInWords(static_cast<double>(cost.allocatedBytes)) << " allocated, "
              << bytesInWords(static_cast<double>(cost.peakBytes)) << " held at most";
    }
    return words.str();
}

std::string nameOf(const GrowthCase& growth) { return growth.reader + ", " + growth.shape; }

struct Growth {
    const char* what;
    double small;
    double large;
    double least;
};

// An input at a count, its reading measured: the work of the first reading, the least costs.
struct Reading {
    std::size_t count = 0;
    GrowthInput input;
    std::size_t work = 0;
    GrowthCost cost;

    Reading(const GrowthCase& growth, std::size_t at) : count(at), input(growth.input(at)) {}

    std::function<void()> once() {
        return [this] { work = input.read(); };
    }
    // Whether the reading yielded what the input holds; a failure names both.
    bool readWhole(const GrowthCase& growth) const {
        const std::size_t expected = growth.expectedWork(count);
        EXPECT_EQ(work, expected) << nameOf(growth) << ": reading " << count << " ("
                                  << bytesInWords(static_cast<double>(input.bytes)) << ") yielded "
                                  << work << " of the " << expected
                                  << " it holds; a reader that refuses its input proves nothing";
        return work == expected;
    }
    std::string inWords() const { return costInWords(count, input.bytes, cost); }
};

// The CPU time of `large` over that of `small`, against its limit. A ratio over the limit has
// the larger input read again, keeping its least time, before it stands: its first reading
// took from the system the pages that its share of memory beyond the smaller input's needs (a
// fault a page, the smaller input's readings had them already), and a loaded machine can only
// add to a reading. The smaller input is read again each time too, keeping its least time: its
// readings are short, and a moment's load (a busy core sharing this one's caches and units)
// could cover all three. A quadratic path stays over.
double settledCpuRatio(Reading& small, Reading& large, double limit) {
    const auto ratio = [&] {
        return large.cost.cpuSeconds / std::max(small.cost.cpuSeconds, LEAST_CPU_SECONDS);
    };
    const auto readAgain = [](Reading& reading) {
        reading.cost.cpuSeconds =
            std::min(reading.cost.cpuSeconds, measureOnce(reading.once()).cpuSeconds);
    };
    readAgain(small);
    for (int again = 0; again < MEASURED_AGAIN && ratio() > limit; ++again) {
        readAgain(large);
        readAgain(small);
    }
    return ratio();
}

std::size_t multiplied(std::size_t count, double factor) {
    return static_cast<std::size_t>(std::ceil(static_cast<double>(count) * factor));
}

}  // namespace

bool allocationsCounted() { return hooksInstalled(); }

void PrintTo(const GrowthCase& growth, std::ostream* out) { *out << nameOf(growth); }

GrowthCost measure(const GrowthReader& reader, const std::string& input) {
    hooksInstalled();
    return leastOf(3, [&] { reader(input); });
}

GrowthInput readingOf(std::string input, CountingReader reader) {
    auto held = std::make_shared<const std::string>(std::move(input));
    return {held->size(), [held, reader = std::move(reader)] { return reader(*held); }};
}

GrowthSizes sizesByCost(const GrowthCase& growth) {
    hooksInstalled();
    const std::size_t mostSmallCount = std::max<std::size_t>(1, growth.mostCount / SIZE_RATIO);
    std::size_t count = std::min(growth.firstCount, mostSmallCount);
    for (;;) {
        const GrowthInput input = growth.input(count);
        // The least of two readings: the first also pays for the pages its memory first takes.
        const double seconds = std::min(measureOnce([&] { input.read(); }).cpuSeconds,
                                        measureOnce([&] { input.read(); }).cpuSeconds);
        if (seconds >= SMALL_INPUT_CPU_SECONDS) return {count, false};
        // The bytes a count takes, the input's fixed part counted in: an estimate on the safe
        // side of the larger input's size.
        const double bytesPerCount =
            static_cast<double>(std::max<std::size_t>(input.bytes, 1)) / static_cast<double>(count);
        const std::size_t mostByBytes = static_cast<std::size_t>(
            static_cast<double>(growth.mostBytes) / (bytesPerCount * SIZE_RATIO));
        const std::size_t most = std::max<std::size_t>(1, std::min(mostSmallCount, mostByBytes));
        if (count >= most) return {count, true};
        const double step =
            std::clamp(1.5 * SMALL_INPUT_CPU_SECONDS / std::max(seconds, 1e-6), 2.0, 8.0);
        count = std::min(most, multiplied(count, step));
    }
}

void expectLinearGrowth(const GrowthCase& growth) {
    const GrowthSizes sizes = sizesByCost(growth);
    SCOPED_TRACE(nameOf(growth) + (sizes.capped ? ": at its cap" : ""));
    expectLinearGrowthFrom(growth, sizes.smallCount);
}

void expectLinearGrowthFrom(const GrowthCase& growth, std::size_t smallCount) {
    ASSERT_GT(smallCount, 0u);
    hooksInstalled();
    Reading small(growth, smallCount);
    small.cost = leastOf(2, small.once());
    if (!small.readWhole(growth)) return;
    Reading large(growth, smallCount * SIZE_RATIO);
    large.cost = measureOnce(large.once());
    if (!large.readWhole(growth)) return;
    ASSERT_GT(large.input.bytes, small.input.bytes) << nameOf(growth);

    const double sizeRatio =
        static_cast<double>(large.input.bytes) / static_cast<double>(small.input.bytes);
    const double allowed = sizeRatio * MAX_GROWTH_PER_SIZE;
    settledCpuRatio(small, large, allowed);
    const std::string costs = "\n  " + small.inWords() + "\n  " + large.inWords();

    std::vector<Growth> growths{
        {"CPU time", small.cost.cpuSeconds, large.cost.cpuSeconds, LEAST_CPU_SECONDS}};
    if (allocationsCounted()) {
        growths.push_back({"allocations", static_cast<double>(small.cost.allocations),
                           static_cast<double>(large.cost.allocations), LEAST_ALLOCATIONS});
        growths.push_back({"bytes allocated", static_cast<double>(small.cost.allocatedBytes),
                           static_cast<double>(large.cost.allocatedBytes), LEAST_BYTES});
        growths.push_back({"bytes held", static_cast<double>(small.cost.peakBytes),
                           static_cast<double>(large.cost.peakBytes), LEAST_BYTES});
    }
    if (std::getenv("KS_GROWTH_REPORT")) {
        std::printf(
            "%s: CPU time %s for %s the input%s\n", nameOf(growth).c_str(),
            times(large.cost.cpuSeconds / std::max(small.cost.cpuSeconds, LEAST_CPU_SECONDS))
                .c_str(),
            times(sizeRatio).c_str(), costs.c_str());
    }
    for (const Growth& measured : growths) {
        const double ratio = measured.large / std::max(measured.small, measured.least);
        EXPECT_LE(ratio, allowed) << nameOf(growth) << ": " << measured.what << " grew "
                                  << times(ratio) << " for " << times(sizeRatio)
                                  << " the input (at most " << times(allowed) << ")" << costs;
    }
    if (growth.heldBytesPerInputByte > 0 && allocationsCounted()) {
        const double most = growth.heldBytesPerInputByte * static_cast<double>(large.input.bytes) +
                            SLACK_HELD_BYTES;
        EXPECT_LE(static_cast<double>(large.cost.peakBytes), most)
            << nameOf(growth) << ": held "
            << bytesInWords(static_cast<double>(large.cost.peakBytes)) << " for "
            << bytesInWords(static_cast<double>(large.input.bytes)) << " of input (at most "
            << growth.heldBytesPerInputByte << " bytes a byte, and a MiB)" << costs;
    }
}

void expectCostNear(const GrowthCase& hostile, const GrowthCase& ordinary, double factor) {
    const std::size_t count = sizesByCost(ordinary).smallCount * COMPARED_AT;
    Reading usual(ordinary, count);
    usual.cost = leastOf(2, usual.once());
    if (!usual.readWhole(ordinary)) return;
    Reading built(hostile, count);
    built.cost = measureOnce(built.once());
    if (!built.readWhole(hostile)) return;
    const double ratio = settledCpuRatio(usual, built, factor);
    if (std::getenv("KS_GROWTH_REPORT")) {
        std::printf("%s: CPU time %s that of %s\n  %s\n  %s\n", nameOf(hostile).c_str(),
                    times(ratio).c_str(), ordinary.shape.c_str(), usual.inWords().c_str(),
                    built.inWords().c_str());
    }
    EXPECT_LE(ratio, factor) << nameOf(hostile) << ": CPU time " << times(ratio) << " that of "
                             << ordinary.shape << " (at most " << times(factor) << ")\n  "
                             << usual.inWords() << "\n  " << built.inWords();
}

}  // namespace testsupport
