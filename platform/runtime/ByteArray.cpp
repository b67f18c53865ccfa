/*
 * Implements the positioned byte buffer. Every write goes through writeRaw, which enforces the Int
 * length limit, copies a source that lies inside the buffer, grows the buffer with zeros and
 * advances the position. Every read first calls requireAvailable, so a read that would run past
 * the end throws out_of_range before any byte or the position changes. The factories fill a new
 * buffer by writing and then rewind it, and readFile passes the same limit to DataFile, so a file
 * too long for an Int yields null.
 */
#include "platform/runtime/ByteArray.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

#include "platform/runtime/DataFile.h"

namespace platform {

namespace {

// Lengths and positions are ints, so a buffer can never hold more than INT_MAX bytes.
constexpr std::size_t MAX_LENGTH = static_cast<std::size_t>(std::numeric_limits<int>::max());

[[noreturn]] void failRange(const char* what) { throw std::out_of_range(what); }

}  // namespace

Ref<ByteArray> ByteArray::fromBytes(const void* data, std::size_t size) {
    auto buffer = make<ByteArray>();
    buffer->writeBytes(data, size);
    // Writing left the position at the end, so it is reset to let reads start from the first byte.
    buffer->_position = 0;
    return buffer;
}

Ref<ByteArray> ByteArray::fromString(std::string_view text) {
    return fromBytes(text.data(), text.size());
}

Ref<ByteArray> ByteArray::readFile(const std::string& path, std::string* problem) {
    std::string why;
    std::optional<std::vector<std::uint8_t>> bytes = DataFile::readWhole(path, MAX_LENGTH, why);
    if (problem) *problem = why;
    return bytes ? make<ByteArray>(std::move(*bytes)) : nullptr;
}

void ByteArray::set_length(int length) {
    // A negative length empties the buffer, and any added bytes are zero.
    _bytes.resize(static_cast<std::size_t>(std::max(length, 0)), 0);
    _position = std::min(_position, get_length());
}

void ByteArray::set_position(int position) { _position = std::max(position, 0); }

// The position may lie past the end, so this clamps to 0: with length 4 and position 10 the result
// is 0, not -6.
int ByteArray::get_bytesAvailable() const { return std::max(get_length() - _position, 0); }

void ByteArray::requireAvailable(int count) const {
    // A negative count is rejected as well, so callers never index before the position.
    if (count < 0 || count > get_bytesAvailable()) failRange("End of file was encountered");
}

int ByteArray::readUnsignedByte() {
    requireAvailable(1);
    return _bytes[static_cast<std::size_t>(_position++)];
}

int ByteArray::readByte() { return static_cast<std::int8_t>(readUnsignedByte()); }

void ByteArray::readBytes(ByteArray& target, int offset, int length) {
    // Zero means everything that is left, so on an exhausted buffer nothing is copied and nothing
    // throws.
    if (length == 0) length = get_bytesAvailable();
    requireAvailable(length);
    if (offset < 0) failRange("Invalid offset");
    auto begin = _bytes.begin() + _position;
    std::vector<std::uint8_t> chunk(begin, begin + length);  // copy first: target may be *this
    _position += length;
    int savedPosition = target._position;
    // Writing at `offset` may extend the target with zeros if the offset lies past its end; its
    // own position is restored afterwards.
    target._position = offset;
    target.writeRaw(chunk.data(), chunk.size());
    target._position = savedPosition;
}

std::string ByteArray::readUTFBytes(int length) {
    requireAvailable(length);
    std::string text(reinterpret_cast<const char*>(_bytes.data()) + _position,
                     static_cast<std::size_t>(length));
    _position += length;
    return text;
}

void ByteArray::writeByte(int value) {
    auto byte = static_cast<std::uint8_t>(value & 0xFF);
    writeRaw(&byte, 1);
}

void ByteArray::writeBytes(const void* data, std::size_t size) {
    writeRaw(static_cast<const std::uint8_t*>(data), size);
}

void ByteArray::writeBytes(const ByteArray& source, int offset, int length) {
    if (offset < 0 || offset > source.get_length()) failRange("Invalid offset");
    // For example, a source of length 10 with offset 4 and length 0 copies 6 bytes.
    if (length == 0) length = source.get_length() - offset;
    if (length < 0 || length > source.get_length() - offset) failRange("Invalid length");
    writeRaw(source._bytes.data() + offset, static_cast<std::size_t>(length));
}

void ByteArray::writeUTFBytes(std::string_view text) { writeBytes(text.data(), text.size()); }

void ByteArray::writeRaw(const std::uint8_t* data, std::size_t size) {
    auto start = static_cast<std::size_t>(_position);
    // This is written as a subtraction so that start + size cannot overflow; with start at INT_MAX
    // - 2, a size of 3 fails.
    if (size > MAX_LENGTH - start) failRange("Byte buffer too large");
    std::vector<std::uint8_t> copy;
    if (overlaps(data, size)) {  // growing would move the source out from under us
        copy.assign(data, data + size);
        data = copy.data();
    }
    // If the position lay past the end, the gap between the old end and `start` is filled with
    // zeros.
    if (start + size > _bytes.size()) _bytes.resize(start + size, 0);
    std::copy(data, data + size, _bytes.begin() + static_cast<std::ptrdiff_t>(start));
    _position += static_cast<int>(size);
}

bool ByteArray::overlaps(const std::uint8_t* data, std::size_t size) const {
    auto* begin = _bytes.data();
    auto* end = begin + _bytes.size();
    // The std::less forms give a total order even for pointers outside this buffer, where the
    // built-in comparison would be unspecified.
    return size > 0 && !_bytes.empty() && std::less_equal<>()(begin, data) &&
           std::less<>()(data, end);
}

void ByteArray::clear() {
    _bytes.clear();
    // This asks the vector to release its storage as well, not only to forget the bytes.
    _bytes.shrink_to_fit();
    _position = 0;
}

std::string ByteArray::toString() const {
    return std::string(reinterpret_cast<const char*>(_bytes.data()), _bytes.size());
}

}  // namespace platform
