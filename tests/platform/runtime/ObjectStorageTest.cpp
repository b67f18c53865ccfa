/*
 * Checks ObjectStorage, which keeps freed blocks in 16-byte size classes up to LARGEST_KEPT and
 * hands them back last in, first out to the next request of the same class, up to KEPT_BYTES_LIMIT
 * bytes in all. Objects made with make take their storage from it and, once freed, return it
 * there. The fixture turns keeping on and empties the store before each test, then restores the
 * setting and empties it again, so no test sees blocks from another. Kept blocks belong to the
 * thread that freed them and go back when it ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/ObjectStorage.h"
#include "platform/runtime/Ref.h"

using platform::ObjectStorage;

namespace {

// Turns keeping on for one test (sanitized builds have it off) and leaves nothing kept after.
class ObjectStorageTest : public ::testing::Test {
protected:
    // Giving back first means no block kept earlier can satisfy an allocation and make a reuse
    // check pass or fail by chance.
    void SetUp() override {
        _wasKeeping = ObjectStorage::keeping();
        ObjectStorage::giveBack();
        ObjectStorage::setKeeping(true);
    }
    // The setting is restored before giving back, so nothing freed under this test stays kept
    // afterwards.
    void TearDown() override {
        ObjectStorage::setKeeping(_wasKeeping);
        ObjectStorage::giveBack();
    }

private:
    bool _wasKeeping = false;
};

struct Probe : platform::Object {
    int value = 7;
    double weight = 0.5;
};

struct alignas(64) WideProbe : platform::Object {
    unsigned char lanes[64] = {};
};

}  // namespace

TEST_F(ObjectStorageTest, AFreedBlockServesTheNextRequestOfItsSizeClassOnly) {
    struct Case {
        std::size_t freed, asked;
        bool reused;
    };
    // 33 to 48 bytes is one class, so a freed 40 or 48 serves 40 or 33; 56 lies in the class above
    // and 64 in the class 49 to 64. 1024 is the largest kept size; 1025 is not kept, so its block
    // is not reused.
    const Case cases[] = {
        {40, 40, true},     {40, 33, true},      {48, 40, true},  // one 16-byte class: 33 to 48
        {40, 56, false},    {64, 40, false},                      // the classes around it
        {1024, 1024, true}, {1025, 1025, false},  // the largest kept size, and past it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "freed " << c.freed << ", asked " << c.asked);
        void* block = ObjectStorage::allocate(c.freed);
        ObjectStorage::release(block, c.freed);
        void* next = ObjectStorage::allocate(c.asked);
        EXPECT_EQ(next == block, c.reused);
        ObjectStorage::release(next, c.asked);
        // Emptying the store after each case keeps one case's block from being reused by the next.
        ObjectStorage::giveBack();
    }
}

TEST_F(ObjectStorageTest, CountsWhatItKeepsAndGivesItAllBack) {
    std::vector<void*> blocks;
    for (int i = 0; i < 10; ++i) blocks.push_back(ObjectStorage::allocate(24));
    for (void* block : blocks) ObjectStorage::release(block, 24);
    // 24 bytes round up to the 32-byte class, so ten blocks count as 320 kept bytes.
    EXPECT_EQ(ObjectStorage::keptBytes(), 10u * 32u);
    // Reused last in, first out.
    EXPECT_EQ(ObjectStorage::allocate(24), blocks.back());
    // Handing one block back out lowers the count by one block, to 288.
    EXPECT_EQ(ObjectStorage::keptBytes(), 9u * 32u);
    ObjectStorage::release(blocks.back(), 24);

    ObjectStorage::giveBack();
    EXPECT_EQ(ObjectStorage::keptBytes(), 0u);
    void* fresh = ObjectStorage::allocate(24);
    // After giving back, a new block comes from outside the store and leaves the count at zero.
    EXPECT_EQ(ObjectStorage::keptBytes(), 0u);
    ObjectStorage::release(fresh, 24);
}

TEST_F(ObjectStorageTest, KeepsNothingWhenOffOrPastItsLimit) {
    ObjectStorage::setKeeping(false);
    ObjectStorage::release(ObjectStorage::allocate(40), 40);
    EXPECT_EQ(ObjectStorage::keptBytes(), 0u);

    ObjectStorage::setKeeping(true);
    // Releasing eight blocks more than fit under the limit fills the store exactly to the limit;
    // the extra ones are not kept.
    const std::size_t blocksToLimit = ObjectStorage::KEPT_BYTES_LIMIT / ObjectStorage::LARGEST_KEPT;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < blocksToLimit + 8; ++i)
        blocks.push_back(ObjectStorage::allocate(1024));
    for (void* block : blocks) ObjectStorage::release(block, 1024);
    EXPECT_EQ(ObjectStorage::keptBytes(), ObjectStorage::KEPT_BYTES_LIMIT);
}

// A Probe freed when its Ref leaves the scope leaves its block kept; the next make of the same
// type takes that block, yet the constructor runs again, so value is back to 7 and refCount to 1.
TEST_F(ObjectStorageTest, ObjectsReuseTheStorageOfFreedOnesAndStartFresh) {
    Probe* first = nullptr;
    {
        platform::Ref<Probe> probe = platform::make<Probe>();
        probe->value = 99;
        first = probe.get();
    }
    EXPECT_GT(ObjectStorage::keptBytes(), 0u);
    platform::Ref<Probe> again = platform::make<Probe>();
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(again->value, 7);
    EXPECT_EQ(again->refCount(), 1);
}

TEST_F(ObjectStorageTest, OverAlignedObjectsKeepTheirAlignment) {
    // Repeating lets the later objects come from blocks kept from earlier ones, which must still
    // be 64-byte aligned.
    for (int i = 0; i < 4; ++i) {
        platform::Ref<WideProbe> wide = platform::make<WideProbe>();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.get()) % 64, 0u);
    }
}

// A thread's kept blocks go back when it ends (the leak checker of the sanitized build would
// report them otherwise), and freeing after that is still safe.
TEST_F(ObjectStorageTest, AThreadThatEndsGivesItsBlocksBack) {
    std::size_t keptInThread = 0;
    std::thread worker([&] {
        // Each Ref is dropped at the end of its statement, so each Probe is freed at once and its
        // block kept in the worker's storage.
        for (int i = 0; i < 100; ++i) platform::make<Probe>();
        keptInThread = ObjectStorage::keptBytes();
    });
    worker.join();
    EXPECT_GT(keptInThread, 0u);
}
