#pragma once

#include <time.h>

#include <algorithm>
#include <limits>

namespace testsupport {

// The processor time this thread spends in `work`, in seconds: the least of three runs, so that
// a run slowed by the machine's other work does not count. For tests that compare how the cost
// grows with the input (a generous bound on the ratio), never for absolute speed.
template <typename Work>
double leastThreadCpuSeconds(Work&& work) {
    auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
    };
    double least = std::numeric_limits<double>::infinity();
    for (int run = 0; run < 3; ++run) {
        const double start = now();
        work();
        least = std::min(least, now() - start);
    }
    return least;
}

}  // namespace testsupport
