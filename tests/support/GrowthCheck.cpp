#include "GrowthCheck.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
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

GrowthCost measureOnce(const GrowthReader& reader, const std::string& input) {
    Tally counted;
    double start = 0;
    double end = 0;
    {
        const Counting counting(counted);
        start = threadCpuSeconds();
        reader(input);
        end = threadCpuSeconds();
    }
    return {end - start, counted.count, counted.bytes, counted.peak};
}

// Below these a cost is too small to compare: the larger input is held to a multiple of them.
constexpr double LEAST_CPU_SECONDS = 0.01;
constexpr long long LEAST_ALLOCATIONS = 64;
constexpr long long LEAST_BYTES = 64 << 10;
constexpr long long SLACK_HELD_BYTES = 1 << 20;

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

std::string costInWords(std::size_t inputBytes, const GrowthCost& cost) {
    char cpu[32];
    std::snprintf(cpu, sizeof cpu, "%.1f ms CPU", cost.cpuSeconds * 1000);
    std::ostringstream words;
    words << bytesInWords(static_cast<double>(inputBytes)) << " in: " << cpu;
    if (allocationsCounted()) {
        words << ", " << cost.allocations << " allocations, "
              << bytesInWords(static_cast<double>(cost.allocatedBytes)) << " allocated, "
              << bytesInWords(static_cast<double>(cost.peakBytes)) << " held at most";
    }
    return words.str();
}

struct Growth {
    const char* what;
    double small;
    double large;
    double least;
};

}  // namespace

bool allocationsCounted() { return hooksInstalled(); }

GrowthCost measure(const GrowthReader& reader, const std::string& input) {
    hooksInstalled();
    GrowthCost best = measureOnce(reader, input);
    for (int run = 1; run < 3; ++run) {
        const GrowthCost again = measureOnce(reader, input);
        best.cpuSeconds = std::min(best.cpuSeconds, again.cpuSeconds);
        best.allocations = std::min(best.allocations, again.allocations);
        best.allocatedBytes = std::min(best.allocatedBytes, again.allocatedBytes);
        best.peakBytes = std::min(best.peakBytes, again.peakBytes);
    }
    return best;
}

void expectLinearGrowth(const std::string& readerName, const std::string& shapeName,
                        const std::string& small, const std::string& large,
                        const GrowthReader& reader, const GrowthLimits& limits) {
    ASSERT_FALSE(small.empty());
    ASSERT_GT(large.size(), small.size());
    GrowthCost smallCost = measure(reader, small);
    GrowthCost largeCost = measure(reader, large);
    const double sizeRatio = static_cast<double>(large.size()) / static_cast<double>(small.size());
    const double allowed = sizeRatio * MAX_GROWTH_PER_SIZE;
    // CPU time is the one cost a loaded machine moves (a run of a few milliseconds may lose its
    // core for as long): a ratio over the limit is measured again, twice at most, each size
    // keeping its least time, before it counts. A path that is really quadratic stays over.
    const auto cpuRatio = [&] {
        return largeCost.cpuSeconds / std::max(smallCost.cpuSeconds, LEAST_CPU_SECONDS);
    };
    for (int again = 0; again < 2 && cpuRatio() > allowed; ++again) {
        smallCost.cpuSeconds = std::min(smallCost.cpuSeconds, measure(reader, small).cpuSeconds);
        largeCost.cpuSeconds = std::min(largeCost.cpuSeconds, measure(reader, large).cpuSeconds);
    }
    const std::string costs = "\n  " + costInWords(small.size(), smallCost) + "\n  " +
                              costInWords(large.size(), largeCost);

    std::vector<Growth> growths{
        {"CPU time", smallCost.cpuSeconds, largeCost.cpuSeconds, LEAST_CPU_SECONDS}};
    if (allocationsCounted()) {
        growths.push_back({"allocations", static_cast<double>(smallCost.allocations),
                           static_cast<double>(largeCost.allocations), LEAST_ALLOCATIONS});
        growths.push_back({"bytes allocated", static_cast<double>(smallCost.allocatedBytes),
                           static_cast<double>(largeCost.allocatedBytes), LEAST_BYTES});
        growths.push_back({"bytes held", static_cast<double>(smallCost.peakBytes),
                           static_cast<double>(largeCost.peakBytes), LEAST_BYTES});
    }
    for (const Growth& growth : growths) {
        const double ratio = growth.large / std::max(growth.small, growth.least);
        EXPECT_LE(ratio, allowed) << readerName << ", " << shapeName << ": " << growth.what
                                  << " grew " << times(ratio) << " for " << times(sizeRatio)
                                  << " the input (at most " << times(allowed) << ")" << costs;
    }
    if (limits.heldBytesPerInputByte > 0 && allocationsCounted()) {
        const double most =
            limits.heldBytesPerInputByte * static_cast<double>(large.size()) + SLACK_HELD_BYTES;
        EXPECT_LE(static_cast<double>(largeCost.peakBytes), most)
            << readerName << ", " << shapeName << ": held "
            << bytesInWords(static_cast<double>(largeCost.peakBytes)) << " for "
            << bytesInWords(static_cast<double>(large.size())) << " of input (at most "
            << limits.heldBytesPerInputByte << " bytes a byte, and a MiB)" << costs;
    }
}

}  // namespace testsupport
