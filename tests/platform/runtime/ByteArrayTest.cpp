/*
 * Tests ByteArray as a growable byte buffer with one position that both reads and writes move.
 * Writes extend the buffer and zero-fill any gap. Reads throw when too few bytes remain. toString,
 * clear and readFile treat the buffer as a whole.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "platform/runtime/ByteArray.h"

using platform::ByteArray;
using platform::make;
using platform::Ref;

TEST(ByteArray, WritesAdvanceAndReadsFollowThePosition) {
    auto buffer = make<ByteArray>();
    buffer->writeUTFBytes("h\xC3\xA9llo");  // "héllo" in UTF-8: 6 bytes
    buffer->writeByte(0x1FF);               // only the low 8 bits
    EXPECT_EQ(buffer->get_length(), 7);
    EXPECT_EQ(buffer->get_position(), 7);
    EXPECT_EQ(buffer->get_bytesAvailable(), 0);

    buffer->set_position(0);
    EXPECT_EQ(buffer->readUTFBytes(6), "h\xC3\xA9llo");
    // The stored byte is 0xFF, which the signed read gives as -1 and the unsigned read as 255.
    EXPECT_EQ(buffer->readByte(), -1);
    buffer->set_position(6);
    EXPECT_EQ(buffer->readUnsignedByte(), 255);
}

TEST(ByteArray, ReadingPastTheEndFailsWithoutConsuming) {
    auto buffer = ByteArray::fromString("ab");
    EXPECT_THROW(buffer->readUTFBytes(3), std::exception);
    // A read that throws leaves the position where it was.
    EXPECT_EQ(buffer->get_position(), 0);
    EXPECT_THROW(buffer->readUTFBytes(-1), std::exception);
    buffer->set_position(2);
    EXPECT_THROW(buffer->readByte(), std::exception);
}

TEST(ByteArray, WritingPastTheEndFillsTheGapWithZeros) {
    auto buffer = make<ByteArray>();
    buffer->set_position(3);
    buffer->writeByte(7);
    EXPECT_EQ(buffer->bytes(), (std::vector<std::uint8_t>{0, 0, 0, 7}));
    buffer->set_length(2);
    // Shrinking the length below the position pulls the position back to the new length.
    EXPECT_EQ(buffer->get_position(), 2);
    EXPECT_EQ(buffer->get_length(), 2);
}

TEST(ByteArray, CopiesBetweenBuffersAndWithinOne) {
    auto source = ByteArray::fromString("abcdef");
    auto target = make<ByteArray>();
    source->set_position(2);
    source->readBytes(*target, 1, 3);
    // Offset 1 in the target leaves byte 0 as a zero-filled gap, and the target's own position
    // stays at 0.
    EXPECT_EQ(target->toString(), std::string("\0cde", 4));
    EXPECT_EQ(source->get_position(), 5);
    EXPECT_EQ(target->get_position(), 0);

    // Appending a buffer to itself must survive the reallocation.
    source->set_position(source->get_length());
    source->writeBytes(*source);
    EXPECT_EQ(source->toString(), "abcdefabcdef");
    // The target holds 4 bytes, so offset 5 lies past its end and the write throws.
    EXPECT_THROW(source->writeBytes(*target, 5, 1), std::exception);
}

TEST(ByteArray, ToStringIsTheWholeBufferWhateverThePosition) {
    auto buffer = ByteArray::fromString("manifest");
    buffer->set_position(4);
    EXPECT_EQ(buffer->toString(), "manifest");
    buffer->clear();
    EXPECT_EQ(buffer->get_length(), 0);
    EXPECT_EQ(buffer->get_position(), 0);
}

TEST(ByteArray, ReadsAWholeFileOrGivesNull) {
    const std::string path = "byte_array_test.bin";
    {
        std::ofstream out(path, std::ios::binary);
        out.write("\x00\x01\x02", 3);
    }
    Ref<ByteArray> bytes = ByteArray::readFile(path);
    // The file is removed before any assertion can end the test early.
    std::remove(path.c_str());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->get_length(), 3);
    EXPECT_EQ(bytes->get_position(), 0);
    // A path that cannot be read gives a null Ref, not an exception.
    EXPECT_FALSE(ByteArray::readFile("no/such/file"));
}
