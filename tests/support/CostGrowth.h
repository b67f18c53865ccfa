#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>

#include "tests/support/ThreadCpuTime.h"

namespace testsupport {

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
    return {leastThreadCpuSeconds(prepare(n, true)), leastThreadCpuSeconds(prepare(4 * n, true)),
            leastThreadCpuSeconds(prepare(4 * n, false))};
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
