#pragma once

// Counts every heap allocation of the program, for benchmarks that check a path allocates
// nothing once warm. It replaces the global operator new and delete, so each benchmark
// executable (one source file) includes it once. Tests of what a failed allocation does refuse
// large blocks through it too, as a machine short of memory would (the sanitizers end the
// program instead of throwing std::bad_alloc).
// The other source files of such an executable reach its switches through
// bench/AllocationSwitches.h.
#include <cstddef>
#include <cstdlib>
#include <new>

#include "bench/AllocationSwitches.h"

[[gnu::noinline]] void* operator new(std::size_t size) {
    benchalloc::allocations.fetch_add(1, std::memory_order_relaxed);
    if (benchalloc::refused(size)) throw std::bad_alloc();
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
// The non-throwing forms too: left to the runtime (or a sanitizer), their blocks would be
// released by the delete below, which must see blocks from malloc().
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    benchalloc::allocations.fetch_add(1, std::memory_order_relaxed);
    return benchalloc::refused(size) ? nullptr : std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
// Kept out of line: inlined into a caller, the pairing of this new with free() looks mismatched
// to the compiler's allocation checks.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
