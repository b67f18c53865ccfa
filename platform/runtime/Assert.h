#pragma once

// KS_ASSERT(condition): checks an internal invariant, a fact about the code's own bookkeeping
// that no caller and no input can break (a pool's free list, a band inside the frame). A false
// condition is a bug: the program prints the file, the line and the condition on standard error
// and aborts, so a sanitizer or a debugger sees the spot. Builds without NDEBUG (Debug and the
// test configuration) check; Release compiles the check away, condition included, so it must
// have no side effect.
//
// Never use it for a null or a value that outside callers may legally pass: those are handled
// (logged, refused, or passed through as null) as docs/README.md's error policy says.

#ifdef NDEBUG
#define KS_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#else
#define KS_ASSERT(condition)            \
    ((condition) ? static_cast<void>(0) \
                 : ::platform::assertionFailed(#condition, __FILE__, __LINE__))
#endif

namespace platform {

// Reports a failed KS_ASSERT and aborts.
[[noreturn]] void assertionFailed(const char* condition, const char* file, int line) noexcept;

}  // namespace platform
