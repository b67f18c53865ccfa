/*
 * Sums the sizes of heap allocations made while a CountedMalloc lives, through sanitizer malloc
 * hooks under ASan or TSan. Two process-wide atomics hold the state: the constructor zeroes the
 * count and raises the flag, and the destructor lowers it.
 */
#include "CountedMalloc.h"

#include <atomic>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KS_MALLOC_HOOKS 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

namespace testsupport {

namespace {

std::atomic<bool> counting{false};
std::atomic<std::size_t> counted{0};

#ifdef KS_MALLOC_HOOKS
void onAllocation(const volatile void*, std::size_t size) {
    // Frees are never subtracted, so the total only grows.
    if (counting.load(std::memory_order_relaxed))
        counted.fetch_add(size, std::memory_order_relaxed);
}
void onRelease(const volatile void*) {}

// The runtime keeps a few hooks and cannot take one back: they are put in once.
void installHooks() {
    // The function-local static runs the install once, however many objects are made.
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(onAllocation, onRelease) != 0;
    (void)installed;
}
#endif

}  // namespace

bool CountedMalloc::available() {
#ifdef KS_MALLOC_HOOKS
    return true;
#else
    return false;
#endif
}

CountedMalloc::CountedMalloc() {
#ifdef KS_MALLOC_HOOKS
    installHooks();
#endif
    // Zeroing before counting starts makes the total begin at this construction.
    counted = 0;
    counting = true;
}

CountedMalloc::~CountedMalloc() { counting = false; }

std::size_t CountedMalloc::bytes() const { return counted.load(); }

}  // namespace testsupport
