#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Inputs built to find costs that grow faster than their size: long runs of one token, many
// records, keys built to collide, compressed chunks that inflate. Each takes the count that
// scales it; bytes are held in a std::string.
namespace growthinput {

// `count` copies of `piece`, between `before` and `after`.
std::string repeated(const std::string& before, const std::string& piece, std::size_t count,
                     const std::string& after = {});
// One line per index, made by `line`, each ending in "\n".
template <typename Line>
std::string lines(std::size_t count, Line line) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += line(i) + "\n";
    return text;
}

// The serializer's string: y<length>:<text>, the text URL-encoded.
std::string serializedString(const std::string& text);

// PNG files: a 1 x 1 grey picture with `chunks` (whole chunks) before its image data.
std::string pngChunk(const std::string& type, const std::string& body);
std::string pngWithChunks(const std::string& chunks);
// A picture ONE_BYTE_CHUNKS_WIDTH pixels wide and `rows` high whose image data (stored, not
// compressed) is cut into chunks of one byte.
inline constexpr std::uint32_t ONE_BYTE_CHUNKS_WIDTH = 64;
std::string pngOfOneByteChunks(std::size_t rows);
// zlib's stream of `text`, packed as tightly as zlib packs.
std::string zlibStream(const std::string& text);

// WAV files of 8-bit mono sound: `before` (whole chunks) between the format and the data.
std::string wavWithChunks(const std::string& before, std::size_t frames);
std::string riffChunk(const std::string& id, const std::string& body);

}  // namespace growthinput
