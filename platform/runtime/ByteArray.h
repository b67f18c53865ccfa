#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Ref.h"

namespace platform {

// A growable byte buffer with a read/write position.
//
// Reads start at `position` and advance it; reading past the end throws (nothing is consumed).
// Writes go at `position`, overwrite what is there and extend the buffer as needed.
// Lengths and positions are Ints, as the rest of the runtime sees them.
class ByteArray : public Object {
public:
    ByteArray() = default;
    explicit ByteArray(std::vector<std::uint8_t> bytes) : _bytes(std::move(bytes)) {}

    static Ref<ByteArray> fromBytes(const void* data, std::size_t size);
    static Ref<ByteArray> fromString(std::string_view text);
    // The whole file as a new buffer at position 0, or null when it cannot be read (it is no
    // regular file, or longer than a buffer may be: DataFile); `problem` then says why.
    static Ref<ByteArray> readFile(const std::string& path, std::string* problem = nullptr);

    int get_length() const { return static_cast<int>(_bytes.size()); }
    // Shrinks or grows (with zero bytes); the position is clamped to the new length.
    void set_length(int length);
    int get_position() const { return _position; }
    // Any position from 0 up is allowed; past the end, reads fail and writes fill the gap with
    // zeros.
    void set_position(int position);
    int get_bytesAvailable() const;

    const std::vector<std::uint8_t>& bytes() const { return _bytes; }
    std::vector<std::uint8_t>& bytes() { return _bytes; }
    const std::uint8_t* data() const { return _bytes.data(); }
    std::uint8_t* data() { return _bytes.data(); }

    int readByte();          // signed, -128..127
    int readUnsignedByte();  // 0..255
    // Copies `length` bytes (0 = all that are available) into `target` at `offset`.
    void readBytes(ByteArray& target, int offset = 0, int length = 0);
    // The next `length` bytes as text, taken as UTF-8 exactly as stored.
    std::string readUTFBytes(int length);

    void writeByte(int value);  // the low 8 bits
    void writeBytes(const void* data, std::size_t size);
    // Copies `length` bytes (0 = to the end) of `source` from `offset`.
    void writeBytes(const ByteArray& source, int offset = 0, int length = 0);
    void writeUTFBytes(std::string_view text);

    // Empties the buffer and rewinds.
    void clear();

    // The whole buffer as UTF-8 text, whatever the position.
    std::string toString() const override;

private:
    void requireAvailable(int count) const;
    void writeRaw(const std::uint8_t* data, std::size_t size);
    bool overlaps(const std::uint8_t* data, std::size_t size) const;

    std::vector<std::uint8_t> _bytes;
    int _position = 0;
};

}  // namespace platform
