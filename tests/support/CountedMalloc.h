#pragma once

#include <cstddef>

namespace testsupport {

// Counts the bytes of every block the heap hands out while it lives, from any thread: malloc's
// and operator new's alike, so the C libraries under the platform (libpng, zlib, FreeType) are
// counted too, which a replaced operator new (bench/AllocationCounter.h) does not see. It counts
// through the sanitizer runtime's allocation hooks; without a sanitizer it counts nothing and
// `available` is false. One at a time.
class CountedMalloc {
public:
    static bool available();

    CountedMalloc();
    ~CountedMalloc();
    CountedMalloc(const CountedMalloc&) = delete;
    CountedMalloc& operator=(const CountedMalloc&) = delete;

    // The bytes asked for since it was made.
    std::size_t bytes() const;
};

}  // namespace testsupport
