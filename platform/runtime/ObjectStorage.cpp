#include "platform/runtime/ObjectStorage.h"

#include <array>
#include <atomic>
#include <new>

#include "platform/runtime/Assert.h"

namespace platform {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

// Read on every release; changed only by tests.
std::atomic<bool> keepingBlocks{!SANITIZED};

constexpr std::size_t GRAIN = 16;
constexpr std::size_t CLASSES = ObjectStorage::LARGEST_KEPT / GRAIN;

// A kept block holds the link to the next kept block of its class.
struct KeptBlock {
    KeptBlock* next;
};

// One thread's kept blocks. Trivially destructible, so it stays usable while the thread's
// other locals are destroyed; `closed` sends every later request to the C library.
struct Shelf {
    std::array<KeptBlock*, CLASSES> heads{};
    std::size_t keptBytes = 0;
    bool closed = false;
};

thread_local Shelf shelf;

static_assert(sizeof(KeptBlock) <= GRAIN, "the smallest block holds a link");

// The size class of a kept size: one whose blocks hold `size` bytes.
std::size_t classOf(std::size_t size) {
    const std::size_t c = size == 0 ? 0 : (size - 1) / GRAIN;
    KS_ASSERT(size <= ObjectStorage::LARGEST_KEPT && c < CLASSES);
    return c;
}
std::size_t bytesOf(std::size_t sizeClass) { return (sizeClass + 1) * GRAIN; }

void giveBackAll(Shelf& s) noexcept {
    for (std::size_t c = 0; c < CLASSES; ++c) {
        while (KeptBlock* block = s.heads[c]) {
            s.heads[c] = block->next;
            ::operator delete(static_cast<void*>(block));
        }
    }
    s.keptBytes = 0;
}

// Gives a thread's blocks back when the thread ends; later frees on it are not kept.
struct ShelfCloser {
    ~ShelfCloser() {
        shelf.closed = true;
        giveBackAll(shelf);
    }
};

void closeShelfAtThreadEnd() {
    thread_local ShelfCloser closer;
    (void)closer;
}

}  // namespace

bool ObjectStorage::keeping() noexcept { return keepingBlocks.load(std::memory_order_relaxed); }

void ObjectStorage::setKeeping(bool keep) noexcept {
    keepingBlocks.store(keep, std::memory_order_relaxed);
}

void* ObjectStorage::allocate(std::size_t size) {
    if (size > LARGEST_KEPT) return ::operator new(size);
    const std::size_t c = classOf(size);
    Shelf& s = shelf;
    KS_ASSERT(bytesOf(c) >= size);
    if (KeptBlock* block = s.heads[c]) {
        s.heads[c] = block->next;
        KS_ASSERT(s.keptBytes >= bytesOf(c));  // every kept block was counted in
        s.keptBytes -= bytesOf(c);
        return block;
    }
    return ::operator new(bytesOf(c));
}

void ObjectStorage::release(void* block, std::size_t size) noexcept {
    if (!block) return;
    Shelf& s = shelf;
    // The size is tested before its class is taken: larger blocks have none.
    if (!keepingBlocks.load(std::memory_order_relaxed) || size > LARGEST_KEPT || s.closed ||
        s.keptBytes + bytesOf(classOf(size)) > KEPT_BYTES_LIMIT) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = classOf(size);
    if (s.keptBytes == 0) closeShelfAtThreadEnd();
    auto* kept = ::new (block) KeptBlock{s.heads[c]};
    s.heads[c] = kept;
    s.keptBytes += bytesOf(c);
}

std::size_t ObjectStorage::keptBytes() noexcept { return shelf.keptBytes; }

void ObjectStorage::giveBack() noexcept { giveBackAll(shelf); }

}  // namespace platform
