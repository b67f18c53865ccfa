#pragma once

// The switches of the counting heap (bench/AllocationCounter.h), without the heap itself: for a
// source file of an executable whose heap another source file replaces.
#include <atomic>
#include <cstddef>

namespace benchalloc {

inline std::atomic<long> allocations{0};
// Blocks of more bytes than this are refused (std::bad_alloc, or null from the non-throwing
// forms); 0 refuses none.
inline std::atomic<std::size_t> refuseAbove{0};

inline bool refused(std::size_t size) {
    const std::size_t limit = refuseAbove.load(std::memory_order_relaxed);
    return limit != 0 && size > limit;
}

// Refuses blocks of more than `bytes` while it lives, as a machine short of memory would.
class RefusedAbove {
public:
    explicit RefusedAbove(std::size_t bytes) { refuseAbove = bytes; }
    ~RefusedAbove() { refuseAbove = 0; }
    RefusedAbove(const RefusedAbove&) = delete;
    RefusedAbove& operator=(const RefusedAbove&) = delete;
};

}  // namespace benchalloc
