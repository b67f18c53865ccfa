#pragma once

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>

namespace testsupport {

// The least CPU time, in seconds, that this thread spent on `work` over `tries` runs: the
// least is the run least disturbed by other work on the machine.
inline double bestThreadCpuSeconds(const std::function<void()>& work, int tries = 3) {
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < tries; ++i) {
        timespec start{}, end{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        work();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        best = std::min(
            best, double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) * 1e-9);
    }
    return best;
}

// The CPU times (best of three) of filling tables with `n` keys built to collide, with 4 * n of
// them, and with 4 * n ordinary keys; prepare(count, colliding) makes the work (its own time
// not counted). A linear fill costs about 4 * few and about `ordinary` for many; a quadratic
// one about 16 * few, and many times `ordinary`.
struct CollisionCosts {
    double few;
    double many;
    double ordinary;
};
inline CollisionCosts collisionCosts(
    const std::function<std::function<void()>(std::size_t, bool)>& prepare, std::size_t n) {
    return {bestThreadCpuSeconds(prepare(n, true)), bestThreadCpuSeconds(prepare(4 * n, true)),
            bestThreadCpuSeconds(prepare(4 * n, false))};
}

// The most keys in one bucket of an unordered container.
template <typename Container>
std::size_t largestBucket(const Container& container) {
    std::size_t largest = 0;
    for (std::size_t b = 0; b < container.bucket_count(); ++b)
        largest = std::max(largest, container.bucket_size(b));
    return largest;
}

}  // namespace testsupport
