/*
 * Builders of the byte inputs the growth tests read: repeated runs of text, the serializer's
 * strings, PNG files and WAV files. The PNG builders share pngChunk and zlibOf for length,
 * checksum and packed image data; the WAV builder wraps every part in riffChunk.
 */
#include "HostileInputs.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace growthinput {

namespace {

void putBigEndian32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The IHDR of an 8-bit grey picture, after the eight-byte PNG signature; the image data must
// follow.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    std::string body;
    putBigEndian32(body, width);
    putBigEndian32(body, height);
    body += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, no interlace
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", body);
}

// compressBound gives a buffer large enough for any input; compress2 writes the packed length back
// into `size`, and the string is cut to it.
std::string zlibOf(const std::string& text, int level) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), level);
    packed.resize(size);
    return packed;
}

}  // namespace

// Example, count 5: one piece is written, then copies of 1, 2 and 1 pieces bring it to 2, 4 and 5;
// a count of 0 gives `before` and `after` alone.
std::string repeated(const std::string& before, const std::string& piece, std::size_t count,
                     const std::string& after) {
    std::string text;
    text.reserve(before.size() + piece.size() * count + after.size());
    text += before;
    // The pieces double until the next doubling would pass the count: tens of megabytes of a
    // one-byte piece are made in a few copies.
    const std::size_t start = text.size();
    if (count > 0) text += piece;
    for (std::size_t made = 1; made < count;) {
        const std::size_t more = std::min(made, count - made);
        text.append(text, start, more * piece.size());
        made += more;
    }
    return text + after;
}

// Letters, digits, '_', '.' and '-' pass as they are; every other byte becomes %XX. The length is
// that of the encoded text, so "a b" gives "y5:a%20b".
std::string serializedString(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(3 * text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '_' || c == '.' || c == '-') {
            encoded += c;
            continue;
        }
        encoded += '%';
        encoded += hex[byte >> 4];
        encoded += hex[byte & 15];
    }
    return "y" + std::to_string(encoded.size()) + ":" + encoded;
}

// The length field counts the body alone, while the CRC covers the type and the body.
std::string pngChunk(const std::string& type, const std::string& body) {
    std::string chunk;
    putBigEndian32(chunk, static_cast<std::uint32_t>(body.size()));
    const std::string summed = type + body;
    chunk += summed;
    putBigEndian32(
        chunk, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(summed.data()),
                                                static_cast<uInt>(summed.size()))));
    return chunk;
}

std::string pngWithChunks(const std::string& chunks) {
    const std::string pixel("\x00\x80", 2);  // filter byte, grey value
    // One row: filter byte 0, then one grey byte.
    return pngHeader(1, 1) + chunks + pngChunk("IDAT", zlibOf(pixel, 9)) + pngChunk("IEND", "");
}

std::string pngOfOneByteChunks(std::size_t rows) {
    // Each row is a filter byte and ONE_BYTE_CHUNKS_WIDTH grey bytes. Level 0 stores them, so the
    // stream is a little longer than rows times 65 bytes, and each of its bytes gets its own IDAT
    // chunk.
    const std::string row = '\0' + std::string(ONE_BYTE_CHUNKS_WIDTH, '\x80');  // filter, grey
    const std::string data = zlibOf(repeated("", row, rows), 0);
    std::string png = pngHeader(ONE_BYTE_CHUNKS_WIDTH, static_cast<std::uint32_t>(rows));
    for (const char byte : data) png += pngChunk("IDAT", std::string(1, byte));
    return png + pngChunk("IEND", "");
}

std::string zlibStream(const std::string& text) { return zlibOf(text, 9); }

// The size field counts the body without its pad byte; an odd body is padded to even length.
std::string riffChunk(const std::string& id, const std::string& body) {
    std::string chunk = id;
    putLittleEndian(chunk, static_cast<std::uint32_t>(body.size()), 4);
    chunk += body;
    if (body.size() % 2) chunk += '\0';
    return chunk;
}

std::string wavWithChunks(const std::string& before, std::size_t frames) {
    std::string format;
    putLittleEndian(format, 1, 2);     // PCM
    putLittleEndian(format, 1, 2);     // mono
    putLittleEndian(format, 8000, 4);  // frames a second
    putLittleEndian(format, 8000, 4);  // bytes a second
    putLittleEndian(format, 1, 2);     // bytes a frame
    putLittleEndian(format, 8, 2);     // bits a sample
    const std::string body = "WAVE" + riffChunk("fmt ", format) + before +
                             riffChunk("data", std::string(frames, '\x80'));
    return riffChunk("RIFF", body);
}

}  // namespace growthinput
