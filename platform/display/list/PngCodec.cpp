#include "platform/display/list/PngCodec.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/runtime/DataFile.h"
#include "platform/runtime/PrintableText.h"

namespace platform {

namespace {

// The signature and the header chunk (IHDR), which PNG requires first: length, type, width,
// height, bit depth, colour type, compression, filter, interlace, CRC.
constexpr std::size_t HEADER_BYTES = 33;
constexpr std::uint8_t HEADER_CHUNK[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
constexpr std::size_t SIGNATURE_BYTES = 8;
// A chunk's length and type before its data, and its CRC after it.
constexpr std::uint64_t CHUNK_HEAD_BYTES = 8;
constexpr std::uint64_t CHUNK_CRC_BYTES = 4;
// The most bytes deflate makes of one: a 258-byte match in two bits.
constexpr std::uint64_t DEFLATE_MAX_RATIO = 1032;

static_assert(PngCodec::MAX_PIXELS == 8192ull * 8192, "the refusal below names the budget");

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Samples per pixel of each PNG colour type; 0 for a type PNG does not have.
int channelsOf(std::uint8_t colourType) {
    switch (colourType) {
        case 0: return 1;  // grey
        case 2: return 3;  // RGB
        case 3: return 1;  // palette index
        case 4: return 2;  // grey and alpha
        case 6: return 4;  // RGBA
        default: return 0;
    }
}

std::string pixelCount(std::uint32_t width, std::uint32_t height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// Why a picture whose file starts with these bytes and holds `fileSize` in all is not decoded:
// no PNG header, or a header claiming more pixels than the budget or than the file can hold.
// Empty when it may be decoded.
std::string headerProblem(const std::uint8_t* data, std::size_t size, std::uint64_t fileSize) {
    if (!data || size < HEADER_BYTES || png_sig_cmp(data, 0, 8) != 0 ||
        std::memcmp(data + 8, HEADER_CHUNK, sizeof HEADER_CHUNK) != 0)
        return PngCodec::NOT_PNG;
    const std::uint32_t width = bigEndian32(data + 16);
    const std::uint32_t height = bigEndian32(data + 20);
    const std::uint32_t bitDepth = data[24];
    const int channels = channelsOf(data[25]);
    if (width == 0 || height == 0 || channels == 0 || bitDepth == 0 || bitDepth > 16)
        return PngCodec::NOT_PNG;
    if (width > PngCodec::MAX_SIDE || height > PngCodec::MAX_SIDE ||
        std::uint64_t(width) * height > PngCodec::MAX_PIXELS)
        return "is too large: it claims " + pixelCount(width, height) +
               ", more than a picture may have (" + std::to_string(PngCodec::MAX_SIDE) +
               " on a side, 8192 x 8192 in all)";
    // The filtered rows (a filter byte each) that the compressed data must unpack to.
    const std::uint64_t rowBytes = (std::uint64_t(width) * channels * bitDepth + 7) / 8;
    if (std::uint64_t(height) * (rowBytes + 1) > fileSize * DEFLATE_MAX_RATIO)
        return "is damaged: it claims " + pixelCount(width, height) + ", more than its " +
               DataFile::sizeInWords(fileSize) + " can hold";
    return {};
}

// A chunk before the image data: its type and where it lies in the file (its end is past its CRC).
struct ChunkBeforeImageData {
    std::string_view type;
    std::uint64_t start;
    std::uint64_t end;
};

// Calls `visit` with each chunk before the first image data (or end) chunk, in order, while it
// returns true. A chunk's end is as its head states: it may lie past the end of the file.
template <typename Visit>
void walkChunksBeforeImageData(const std::uint8_t* data, std::size_t size, Visit visit) {
    std::uint64_t at = SIGNATURE_BYTES;
    while (at + CHUNK_HEAD_BYTES <= size) {
        const std::string_view type(reinterpret_cast<const char*>(data + at + 4), 4);
        if (type == "IDAT" || type == "IEND") return;
        const std::uint64_t end = at + CHUNK_HEAD_BYTES + bigEndian32(data + at) + CHUNK_CRC_BYTES;
        if (!visit(ChunkBeforeImageData{type, at, end})) return;
        at = end;
    }
}

// Why a chunk before the image data runs past the end of the file; empty when none does. libpng
// reads each of these chunks whole, into memory of the length the chunk states, before it finds
// that the file ends first: its reader only warns when the length is over its own limit for
// ancillary chunks, so a text chunk claiming 2 GiB in a file of 141 bytes took 2 GiB, zeroed.
// What comes from the first image data chunk on, libpng reads piece by piece.
std::string chunkProblem(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    walkChunksBeforeImageData(data, size, [&](const ChunkBeforeImageData& chunk) {
        if (chunk.end <= size) return true;
        problem = "is damaged: its \"" + PrintableText::of(chunk.type) +
                  "\" chunk runs past the end of the file (to byte " + std::to_string(chunk.end) +
                  " of " + std::to_string(size) + ")";
        return false;
    });
    return problem;
}

// The ancillary chunks (lower-case first letter) that the decoded pixels depend on:
// transparency, and the gamma and primaries the colours are converted from.
constexpr std::string_view PIXEL_CHUNKS[] = {"tRNS", "gAMA", "cHRM", "sRGB"};

bool isReadForThePixels(std::string_view type) {
    const bool critical = type[0] >= 'A' && type[0] <= 'Z';
    return critical || std::find(std::begin(PIXEL_CHUNKS), std::end(PIXEL_CHUNKS), type) !=
                           std::end(PIXEL_CHUNKS);
}

// A colour profile: libpng knows the standard sRGB profiles in it (by their checksums) and then
// converts the colours from sRGB, as for an sRGB chunk; without one, it takes 16-bit samples for
// linear light, and a 16-bit picture made in sRGB comes out lighter. libpng reads only the first.
constexpr std::string_view PROFILE_CHUNK = "iCCP";
// A profile's name (1 to 79 bytes), the zero ending it, and the compression method (0, zlib).
constexpr std::size_t PROFILE_NAME_MAX_BYTES = 79;
constexpr std::uint8_t PROFILE_ZLIB_METHOD = 0;
// The profile's header starts with its length.
constexpr std::size_t PROFILE_LENGTH_BYTES = 4;

// Unpacks the first `size` bytes of a zlib stream into `out`; false when the stream is damaged
// before it gives them. Unpacking stops there: the cost is zlib's state, not the stream's.
bool unpackStart(const std::uint8_t* packed, std::size_t packedSize, std::uint8_t* out,
                 std::size_t size) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    // Without ZLIB_CONST, zlib's input pointer is not const; it only reads through it.
    stream.next_in = const_cast<Bytef*>(packed);
    stream.avail_in = static_cast<uInt>(packedSize);  // a chunk holds less than 4 GiB
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(size);
    inflate(&stream, Z_SYNC_FLUSH);
    const bool gotThem = stream.avail_out == 0;
    inflateEnd(&stream);
    return gotThem;
}

// The length that the profile in a colour profile chunk's data states for itself: libpng takes
// that much memory, zeroed, before it unpacks the rest. None when the data holds no name,
// method and stream that give the length.
std::optional<std::uint32_t> statedProfileBytes(const std::uint8_t* body, std::size_t size) {
    const std::size_t nameEnd = std::string_view(reinterpret_cast<const char*>(body),
                                                 std::min(size, PROFILE_NAME_MAX_BYTES + 1))
                                    .find('\0');
    if (nameEnd == 0 || nameEnd > PROFILE_NAME_MAX_BYTES || nameEnd + 2 > size ||
        body[nameEnd + 1] != PROFILE_ZLIB_METHOD)
        return std::nullopt;
    std::uint8_t length[PROFILE_LENGTH_BYTES];
    if (!unpackStart(body + nameEnd + 2, size - nameEnd - 2, length, sizeof length))
        return std::nullopt;
    return bigEndian32(length);
}

// Whether libpng may read a colour profile chunk: when it is the first one (`profileSeen` tells
// whether one came before, and is set) and its profile states no more than the budget. libpng
// trusts the stated length up to 8 MB, which a chunk of 80 bytes can claim.
bool isProfileRead(const std::uint8_t* data, const ChunkBeforeImageData& chunk, bool& profileSeen) {
    if (std::exchange(profileSeen, true)) return false;
    const std::uint8_t* body = data + chunk.start + CHUNK_HEAD_BYTES;
    const std::optional<std::uint32_t> stated =
        statedProfileBytes(body, chunk.end - chunk.start - CHUNK_HEAD_BYTES - CHUNK_CRC_BYTES);
    return stated && *stated <= PngCodec::MAX_PROFILE_BYTES;
}

// The file as libpng is to read it: without the chunks before the image data that the pixels do
// not depend on; empty when it has none (it is read as it is). libpng reads everything before
// the image data, and unpacks and keeps compressed text (zTXt, iTXt) and colour profiles (iCCP)
// until the picture is done: a 4 x 4 picture of 771 KB whose 100 text chunks each unpacked to
// 7.9 MB took 1.5 GB and 10 s to open. Left out, a chunk costs the copy of its bytes; the one
// colour profile kept costs at most MAX_PROFILE_BYTES. The chunks must all lie within the file
// (chunkProblem).
std::vector<std::uint8_t> withoutChunksUnread(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> kept;
    std::uint64_t copiedUpTo = 0;
    bool profileSeen = false;
    walkChunksBeforeImageData(data, size, [&](const ChunkBeforeImageData& chunk) {
        if (chunk.type == PROFILE_CHUNK ? isProfileRead(data, chunk, profileSeen)
                                        : isReadForThePixels(chunk.type))
            return true;
        if (copiedUpTo == 0) kept.reserve(size);
        kept.insert(kept.end(), data + copiedUpTo, data + chunk.start);
        copiedUpTo = chunk.end;
        return true;
    });
    if (copiedUpTo != 0) kept.insert(kept.end(), data + copiedUpTo, data + size);
    return kept;
}

// Decodes a picture whose header passed: straight into ARGB words, with no copy on the way.
std::string decodePixels(const std::uint8_t* data, std::size_t size, PngCodec::Image& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return PngCodec::NOT_PNG;
    // An ARGB word holds B, G, R, A in memory on a little-endian machine.
    image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    std::vector<std::uint32_t> pixels;
    try {
        pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    } catch (const std::bad_alloc&) {
        png_image_free(&image);
        return "not enough memory to decode its " + pixelCount(image.width, image.height);
    }
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return PngCodec::NOT_PNG;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels = std::move(pixels);
    return {};
}

// Decodes a picture whose header and chunks passed, from the chunks libpng is to read.
std::string decodeChunksRead(const std::uint8_t* data, std::size_t size, PngCodec::Image& out) {
    std::vector<std::uint8_t> read;
    try {
        read = withoutChunksUnread(data, size);
    } catch (const std::bad_alloc&) {
        return "not enough memory to read its " + DataFile::sizeInWords(size);
    }
    return read.empty() ? decodePixels(data, size, out)
                        : decodePixels(read.data(), read.size(), out);
}

bool answer(const std::string& why, std::string* problem) {
    if (problem) *problem = why;
    return why.empty();
}

}  // namespace

bool PngCodec::decode(const std::uint8_t* data, std::size_t size, Image& out,
                      std::string* problem) {
    std::string why = headerProblem(data, size, size);
    if (why.empty()) why = chunkProblem(data, size);
    if (why.empty()) why = decodeChunksRead(data, size, out);
    return answer(why, problem);
}

bool PngCodec::decodeFile(DataFile& file, Image& out, std::string* problem) {
    std::uint8_t header[HEADER_BYTES];
    const std::size_t got = file.seek(0) ? file.read(header, sizeof header) : 0;
    if (!file.problem().empty()) return answer(file.problem(), problem);
    std::string why = headerProblem(header, got, static_cast<std::uint64_t>(file.size()));
    if (why.empty() && static_cast<std::uint64_t>(file.size()) > MAX_FILE_BYTES)
        why = "is larger than " + DataFile::sizeInWords(MAX_FILE_BYTES) +
              ", more than a picture file may be";
    if (!why.empty()) return answer(why, problem);
    file.seek(0);
    const std::optional<std::vector<std::uint8_t>> bytes = file.readRest(MAX_FILE_BYTES);
    if (!bytes) return answer(file.problem(), problem);
    return decode(bytes->data(), bytes->size(), out, problem);
}

std::vector<std::uint8_t> PngCodec::encode(const std::uint32_t* pixels, int width, int height,
                                           int stride, bool withAlpha) {
    if (!pixels || width <= 0 || height <= 0 || stride < width) return {};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * stride + x];
            std::uint8_t* o = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            o[0] = p >> 16, o[1] = p >> 8, o[2] = p, o[3] = withAlpha ? p >> 24 : 0xFF;
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

}  // namespace platform
