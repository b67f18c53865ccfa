#pragma once

#include <cstddef>

namespace platform {

// Where the runtime's objects live: blocks for small objects, sorted in 16-byte size classes,
// that a freed object leaves to the next object of its class instead of handing them back to
// the C library at once.
//
// A state switch frees a whole battle at once (some hundred thousand sprites, particles and
// their small parts); handing each block back to the C library costs it the merging of every
// freed neighbour, several milliseconds in one frame. A block kept here is reused by the next
// object of the same size class, on the same thread, at the cost of a push and a pop.
//
// Each thread keeps its own blocks (no locks); a block freed on another thread than the one
// that made it simply joins that thread's blocks. What a thread keeps is bounded
// (KEPT_BYTES_LIMIT): past it, freed blocks go back to the C library. A thread gives back all
// it keeps when it ends. Builds with the address or thread sanitizer keep nothing, so that
// the sanitizers see every object's memory come and go (tests of this class turn keeping on).
class ObjectStorage {
public:
    // Objects larger than this come from the C library directly.
    static constexpr std::size_t LARGEST_KEPT = 1024;
    static constexpr std::size_t KEPT_BYTES_LIMIT = std::size_t{64} << 20;

    // Whether freed blocks are kept; off, every block goes back to the C library at once
    // (blocks already kept stay until reused or given back).
    static bool keeping() noexcept;
    static void setKeeping(bool keep) noexcept;

    // A block of at least `size` bytes, aligned for any ordinary object.
    static void* allocate(std::size_t size);
    // Takes back a block that allocate(size) gave, `size` being the same.
    static void release(void* block, std::size_t size) noexcept;

    // The bytes this thread keeps for reuse.
    static std::size_t keptBytes() noexcept;
    // Gives every block this thread keeps back to the C library.
    static void giveBack() noexcept;
};

}  // namespace platform
