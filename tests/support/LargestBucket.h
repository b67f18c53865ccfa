#pragma once

#include <algorithm>
#include <cstddef>

namespace testsupport {

// The most keys in one bucket of an unordered container: keys a hash spreads well share a
// bucket with few others.
template <typename Container>
std::size_t largestBucket(const Container& container) {
    std::size_t largest = 0;
    for (std::size_t b = 0; b < container.bucket_count(); ++b)
        largest = std::max(largest, container.bucket_size(b));
    return largest;
}

}  // namespace testsupport
