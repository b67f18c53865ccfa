// The heap of this executable refuses large blocks on demand (AllocationCounter), as a machine
// short of memory would, for the tests of what reading a file may take: kept to this one source
// file. ThreadSanitizer's build (scripts/thread-check) brings a heap of its own that cannot be
// replaced; there those tests are skipped.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KS_HEAP_OF_THE_SANITIZER
#endif
#endif
#ifndef KS_HEAP_OF_THE_SANITIZER
#include "bench/AllocationCounter.h"
#endif

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime/DataFile.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

using platform::DataFile;
using platform::PathKind;

// The heap refuses blocks larger than `bytes` while this lives, where it can be made to.
#ifdef KS_HEAP_OF_THE_SANITIZER
constexpr bool HEAP_CAN_REFUSE = false;
struct ShortOfMemory {
    explicit ShortOfMemory(std::size_t) {}
};
#else
constexpr bool HEAP_CAN_REFUSE = true;
using ShortOfMemory = benchalloc::RefusedAbove;
#endif

// A socket bound at `path`; it stays in the file system once its descriptor is closed.
bool makeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::strcpy(address.sun_path, path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    return bound;
}

class DataFileTest : public ::testing::Test {
protected:
    testsupport::TemporaryFolder scratch{"data_file_test"};

    void SetUp() override { ASSERT_FALSE(scratch.path().empty()); }

    std::string at(const std::string& name) const { return (scratch.path() / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(at(name), std::ios::binary) << bytes;
    }
};

// Whatever stands at the path, the open returns at once: only a regular file (or a link to one)
// is kept, and what failed is said in words, the system's own where it has them.
TEST_F(DataFileTest, OnlyARegularFileIsOpenedAndAnythingElseIsNamedAtOnce) {
    write("picture.png", "0123456789");
    fs::create_symlink("picture.png", at("link.png"));
    fs::create_directory(at("folder.png"));
    ASSERT_EQ(::mkfifo(at("pipe.png").c_str(), 0600), 0);  // nobody writes to it
    fs::create_symlink("/dev/zero", at("endless.png"));
    fs::create_symlink("loop.png", at("loop.png"));
    fs::create_symlink("gone.png", at("dangling.png"));
    struct Case {
        std::string path;
        std::string problem;  // empty: opened
    };
    const Case cases[] = {
        {at("picture.png"), ""},
        {at("link.png"), ""},
        {at("missing.png"), "no such file"},
        {at("dangling.png"), "no such file"},
        {at("folder.png"), "is a directory"},
        {at("pipe.png"), "is not a regular file (a device or a pipe)"},
        {"/dev/zero", "is not a regular file (a device or a pipe)"},
        {at("endless.png"), "is not a regular file (a device or a pipe)"},
        {at("loop.png"), "too many levels of symbolic links"},
        {at("picture.png/inside"), "not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const DataFile file(c.path);
        EXPECT_EQ(file.isOpen(), c.problem.empty());
        EXPECT_EQ(file.problem(), c.problem);
        if (file.isOpen()) EXPECT_EQ(file.size(), 10);
    }
}

TEST_F(DataFileTest, ReadsSeeksAndReadsTheRestWithinABound) {
    write("data.bin", "0123456789");
    DataFile file(at("data.bin"));
    ASSERT_TRUE(file.isOpen());
    char two[2];
    EXPECT_EQ(file.read(two, 2), 2u);
    EXPECT_EQ(std::string(two, 2), "01");
    EXPECT_EQ(file.tell(), 2);
    EXPECT_FALSE(file.readRest(7)) << "8 bytes are left";
    EXPECT_EQ(file.problem(), "is larger than 7 bytes");

    DataFile again(at("data.bin"));
    ASSERT_TRUE(again.seek(6));
    const auto rest = again.readRest(4);
    ASSERT_TRUE(rest);
    EXPECT_EQ(std::string(rest->begin(), rest->end()), "6789");
    EXPECT_TRUE(again.problem().empty());
    EXPECT_EQ(again.read(two, 2), 0u) << "at the end";
}

// The bound holds for a file that grows after it was opened (a log, a download still coming).
TEST_F(DataFileTest, AFileGrowingWhileItIsReadIsReadToItsEndButNeverPastTheBound) {
    write("growing.txt", "0123456789");
    DataFile whole(at("growing.txt"));
    DataFile bounded(at("growing.txt"));
    std::ofstream(at("growing.txt"), std::ios::binary | std::ios::app) << std::string(30, 'x');
    EXPECT_EQ(whole.size(), 10) << "as it was opened";
    const auto all = whole.readRest(40);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 40u);
    EXPECT_FALSE(bounded.readRest(39));
    EXPECT_EQ(bounded.problem(), "is larger than 39 bytes");
}

TEST_F(DataFileTest, ReadWholeGivesTheBytesOrTheReason) {
    write("empty.txt", "");
    write("text.txt", "h\xC3\xA9llo");
    std::string problem;
    const auto text = DataFile::readWhole(at("text.txt"), 100, problem);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), 6u);
    EXPECT_EQ(problem, "");
    const auto empty = DataFile::readWhole(at("empty.txt"), 100, problem);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(DataFile::readWhole(scratch.path().string(), 100, problem));
    EXPECT_EQ(problem, "is a directory");
}

TEST(DataFileSizes, InWords) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 bytes"},         {1, "1 byte"},
        {1500, "1500 bytes"},   {std::uint64_t(1) << 20, "1 MiB"},
        {256 << 20, "256 MiB"}, {(256 << 20) + 1, "268435457 bytes"},
    };
    for (const auto& [bytes, words] : cases) EXPECT_EQ(DataFile::sizeInWords(bytes), words);
}

// What kept a file from being read is told by kind, for callers that word it their own way,
// and the words for what stood at the path are PathKind's: a socket, which cannot even be
// opened, is named as a socket, not by the system's "no such device or address".
TEST_F(DataFileTest, WhatKeptAFileFromBeingReadIsToldByKind) {
    write("text.txt", "0123456789");
    fs::create_directory(at("folder"));
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    ASSERT_TRUE(makeSocket(at("socket")));
    fs::create_symlink("socket", at("link-to-socket"));
    fs::create_symlink("loop", at("loop"));
    using Failure = DataFile::Failure;
    const struct {
        std::string path;
        Failure failure;
        PathKind kind;
        std::string problem;
    } cases[] = {
        {at("text.txt"), Failure::None, PathKind::RegularFile, ""},
        {at("missing"), Failure::CannotOpen, PathKind::Missing, "no such file"},
        {at("loop"), Failure::CannotOpen, PathKind::Missing, "too many levels of symbolic links"},
        {at("folder"), Failure::NotAFile, PathKind::Directory, "is a directory"},
        {at("pipe"), Failure::NotAFile, PathKind::Pipe,
         "is not a regular file (a device or a pipe)"},
        {"/dev/null", Failure::NotAFile, PathKind::Device,
         "is not a regular file (a device or a pipe)"},
        {at("socket"), Failure::NotAFile, PathKind::Socket, "is a socket"},
        {at("link-to-socket"), Failure::NotAFile, PathKind::Socket, "is a socket"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const DataFile file(c.path);
        EXPECT_EQ(file.failure(), c.failure);
        EXPECT_EQ(file.kind(), c.kind);
        EXPECT_EQ(file.problem(), c.problem);
    }
    DataFile text(at("text.txt"));
    EXPECT_FALSE(text.readRest(9));
    EXPECT_EQ(text.failure(), Failure::TooLarge);
}

// A file that grew after it was opened is read on in bounded steps and joined once: no buffer
// grows by doubling past what the file holds. Here the file ends just where a doubling buffer
// would be full, so that doubling would ask for twice the file's size, more than the heap gives.
TEST_F(DataFileTest, AFileThatGrewIsReadWithoutDoublingItsBuffer) {
    if (!HEAP_CAN_REFUSE) GTEST_SKIP() << "the heap cannot be made to refuse blocks";
    constexpr std::size_t GROWN = 11u << 19;  // 11 bytes doubled 19 times
    write("growing.bin", "0123456789");
    DataFile file(at("growing.bin"));
    ASSERT_TRUE(file.isOpen());
    std::ofstream(at("growing.bin"), std::ios::binary | std::ios::app)
        << std::string(GROWN - 10, 'g');
    ASSERT_EQ(fs::file_size(at("growing.bin")), GROWN);

    std::optional<std::vector<std::uint8_t>> bytes;
    {
        const ShortOfMemory scarce(GROWN + (2u << 20));
        bytes = file.readRest(64u << 20);
    }
    ASSERT_TRUE(bytes) << file.problem();
    EXPECT_EQ(bytes->size(), GROWN);
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 11), "0123456789g");
    EXPECT_EQ(bytes->back(), 'g');
    EXPECT_EQ(file.failure(), DataFile::Failure::None);
}

// Memory that cannot be had for the bytes is a refusal in words, not an exception.
TEST_F(DataFileTest, MemoryThatCannotBeHadIsSaidInWords) {
    if (!HEAP_CAN_REFUSE) GTEST_SKIP() << "the heap cannot be made to refuse blocks";
    write("large.bin", std::string(2u << 20, 'x'));
    DataFile file(at("large.bin"));
    std::optional<std::vector<std::uint8_t>> bytes;
    {
        const ShortOfMemory scarce(1u << 20);
        bytes = file.readRest(4u << 20);
    }
    EXPECT_FALSE(bytes);
    EXPECT_EQ(file.failure(), DataFile::Failure::OutOfMemory);
    EXPECT_EQ(file.problem(), "not enough memory to read its 2 MiB");
}

}  // namespace
