/*
 * Parses a RIFF/WAVE file's chunks to find its sample format, its sound data and its INFO tags,
 * then decodes frames on demand into interleaved stereo floats. open runs parseChunks once, which
 * passes "fmt " chunks to parseFormat and LIST chunks to parseInfoList and records where the data
 * chunk lies. A refusal is stored in _refusal and handed back through open's problem; a size the
 * file does not hold is clipped to what it holds, and the first such shortfall is kept as damage.
 * Afterwards read and seek move _frame over the data region, and reopener carries the parsed
 * layout to another source so it need not be parsed again.
 */
#include "platform/media/WavDecoder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/media/ByteWindow.h"
#include "platform/runtime/PrintableText.h"

namespace platform {

namespace {

constexpr int FORMAT_PCM = 1;
constexpr int FORMAT_FLOAT = 3;
constexpr int FORMAT_EXTENSIBLE = 0xFFFE;
constexpr int MAX_CHANNELS = 64;
// The RIFF and data sizes that a writer leaves when it cannot go back to fill them in (it
// writes to a pipe, or records for as long as it is let): the data runs to the end of the file.
constexpr std::uint32_t SIZE_NOT_KNOWN = 0xFFFFFFFF;

// Little-endian reads, the byte order of every RIFF field.
std::uint32_t le16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t le32(const std::uint8_t* p) {
    // p[3] is widened to unsigned first: promoted to int and shifted by 24, a byte of 0x80 or more
    // would overflow.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The four bytes that name a chunk.
std::string idOf(const std::uint8_t chunk[8]) {
    return std::string(reinterpret_cast<const char*>(chunk), 4);
}

// The INFO sub-chunks that carry what the tag fields name.
const char* tagNameFor(const char id[4]) {
    static const struct {
        const char* id;
        const char* tag;
    } table[] = {
        {"INAM", "TITLE"}, {"IART", "ARTIST"}, {"IPRD", "ALBUM"},       {"ICMT", "COMMENT"},
        {"IGNR", "GENRE"}, {"ICRD", "DATE"},   {"ITRK", "TRACKNUMBER"}, {"IPRT", "TRACKNUMBER"},
    };
    // An id not in the table gives null, and parseInfoList then skips that sub-chunk.
    for (const auto& entry : table)
        if (std::memcmp(entry.id, id, 4) == 0) return entry.tag;
    return nullptr;
}

}  // namespace

std::unique_ptr<WavDecoder> WavDecoder::open(std::unique_ptr<ByteSource> source,
                                             std::string* problem) {
    // The constructor is private, so the decoder is built here with new rather than make_unique.
    std::unique_ptr<WavDecoder> decoder(new WavDecoder(std::move(source)));
    if (!decoder->parseChunks()) {
        if (problem) *problem = decoder->_refusal;
        return nullptr;
    }
    // Places the source at the first byte of sound data, so the first read decodes from the start.
    decoder->seek(0);
    return decoder;
}

AudioDecoder::Reopener WavDecoder::reopener() const {
    // Captures the format and data location by value, so the returned function can outlive this
    // decoder.
    return [format = _format, dataOffset = _dataOffset,
            dataSize = _dataSize](std::unique_ptr<ByteSource> source) {
        std::unique_ptr<WavDecoder> decoder(new WavDecoder(std::move(source)));
        decoder->_format = format;
        decoder->_haveFormat = true;
        decoder->_dataOffset = dataOffset;
        decoder->_dataSize = dataSize;
        decoder->_frameCount = dataSize / format.blockAlign;
        // With zero frames every read on the reopened decoder returns 0.
        if (!decoder->seek(0)) decoder->_frameCount = 0;  // the data is no longer there
        return std::unique_ptr<AudioDecoder>(std::move(decoder));
    };
}

// Always false, so a check can end its function with return refuse(...).
bool WavDecoder::refuse(std::string why) {
    _refusal = std::move(why);
    return false;
}

void WavDecoder::noteShortfall(const std::string& what, std::int64_t claimed, std::int64_t held) {
    // Keeps only the first shortfall; a later one, or a size the file holds in full, changes
    // nothing. Example: a claim of 1000 with 600 held gives "... claims 1000 bytes but the file
    // holds 600 of them ...".
    if (!_damage.empty() || held >= claimed) return;
    _damage = what + " claims " + std::to_string(claimed) + " bytes but the file holds " +
              std::to_string(std::max<std::int64_t>(held, 0)) +
              " of them (the file is cut short, or its header is wrong)";
}

bool WavDecoder::parseChunks() {
    // The chunk headers are read through a window of the file's bytes: a file of many small
    // chunks costs a read per window, not a seek and a read per chunk.
    ByteWindow window(*_source);
    std::uint8_t header[12];
    if (!window.read(0, header, sizeof header))
        return refuse("the file ends inside its RIFF header");
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return refuse("a RIFF file that holds no WAVE sound");

    const std::int64_t end = _source->size();
    std::int64_t offset = 12;
    // Walks while a whole 8-byte chunk header fits; a header that fails to read also ends the
    // walk, and the checks after the loop decide.
    while (offset + 8 <= end) {
        std::uint8_t chunk[8];
        if (!window.read(offset, chunk, sizeof chunk)) break;
        const std::int64_t body = offset + 8;
        // Only a data chunk treats 0xFFFFFFFF as running to the end: in a 10000-byte file whose
        // data body starts at 44, its size becomes 9956. Any other chunk's size is taken as
        // written and clipped below.
        const bool open = std::memcmp(chunk, "data", 4) == 0 && le32(chunk + 4) == SIZE_NOT_KNOWN;
        const std::int64_t size = open ? end - body : le32(chunk + 4);
        // Only what the file holds is read; a size that claims more is damage, told once.
        const std::int64_t held = std::min(size, end - body);
        if (held < size)
            noteShortfall("its \"" + PrintableText::of(idOf(chunk)) + "\" chunk", size, held);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // When a shortfall was already noted, its message replaces parseFormat's own refusal.
            if (!parseFormat(window, body, held)) return _damage.empty() ? false : refuse(_damage);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A later data chunk replaces the location of an earlier one.
            _dataOffset = body;
            _dataSize = held;
        } else if (std::memcmp(chunk, "LIST", 4) == 0) {
            parseInfoList(window, body, held);
        }
        // Steps by the claimed size, not the held one, so a size past the end leaves the loop.
        // Example: a 7-byte body at 20 puts the next header at 28.
        offset = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!_haveFormat) return refuse(_damage.empty() ? "the WAV file has no format chunk" : _damage);
    if (_dataOffset < 0)
        return refuse(_damage.empty() ? "the WAV file has no sound data chunk" : _damage);
    // The RIFF size excludes its first 8 bytes: a RIFF size of 1000 claims a 1008-byte file.
    if (le32(header + 4) != SIZE_NOT_KNOWN)
        noteShortfall("its RIFF header", static_cast<std::int64_t>(le32(header + 4)) + 8, end);
    // blockAlign is at least 1, since parseFormat required it to cover one sample per channel.
    // Example: 2 channels of 16 bits, blockAlign 4 and 1001 data bytes give 250 frames; the odd
    // byte is dropped.
    _frameCount = _dataSize / _format.blockAlign;
    // A file with no whole frame still opens, its damage saying so.
    if (_frameCount == 0 && _damage.empty()) _damage = "the WAV file holds no sound";
    return true;
}

bool WavDecoder::parseFormat(ByteWindow& window, std::int64_t offset, std::int64_t size) {
    // Zeroed so that a chunk shorter than 40 bytes leaves zeros past its end.
    std::uint8_t f[40] = {};
    if (size < 16 ||
        !window.read(offset, f, static_cast<std::size_t>(std::min<std::int64_t>(size, 40))))
        return refuse("the WAV format chunk is too short");
    int tag = static_cast<int>(le16(f));
    if (tag == FORMAT_EXTENSIBLE) {
        if (size < 40) return refuse("the WAV format chunk is too short");
        tag = static_cast<int>(le16(f + 24));  // first two bytes of the sub-format GUID
    }
    Format format;
    format.channels = static_cast<int>(le16(f + 2));
    format.blockAlign = static_cast<int>(le16(f + 12));
    int bits = static_cast<int>(le16(f + 14));
    format.bytesPerSample = bits / 8;

    // Only these tag and width pairs pass, so bytesPerSample is 1 to 4 for integers and 4 or 8 for
    // floats.
    bool integer = tag == FORMAT_PCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool floating = tag == FORMAT_FLOAT && (bits == 32 || bits == 64);
    if (!integer && !floating)
        return refuse("the WAV sample format is not supported (format " + std::to_string(tag) +
                      ", " + std::to_string(bits) + " bits)");
    format.encoding = floating ? Encoding::Float : Encoding::Integer;
    if (format.channels < 1 || format.channels > MAX_CHANNELS)
        return refuse("the WAV channel count " + std::to_string(format.channels) +
                      " is not supported");
    // rateProblem gives an empty string for an accepted rate, otherwise the refusal text.
    const std::string rateRefusal = rateProblem("WAV", le32(f + 4));
    if (!rateRefusal.empty()) return refuse(rateRefusal);
    format.sampleRate = static_cast<int>(le32(f + 4));
    // A block may be padded beyond its samples, since read steps by blockAlign, but not smaller.
    // Example: 2 channels of 24 bits need at least 6.
    if (format.blockAlign < format.channels * format.bytesPerSample)
        return refuse("the WAV block size " + std::to_string(format.blockAlign) +
                      " is too small for its samples");
    // Written only after every check, so a refused chunk leaves no partial format behind.
    _format = format;
    _haveFormat = true;
    return true;
}

void WavDecoder::parseInfoList(ByteWindow& window, std::int64_t offset, std::int64_t size) {
    char type[4];
    if (size < 4 || !window.read(offset, type, 4) || std::memcmp(type, "INFO", 4) != 0) return;
    const std::int64_t end = offset + size;
    offset += 4;
    while (offset + 8 <= end) {
        std::uint8_t sub[8];
        if (!window.read(offset, sub, sizeof sub)) return;
        // Clipped to what is left of the list, so a value never reads past the LIST body.
        std::int64_t length = std::min<std::int64_t>(le32(sub + 4), end - offset - 8);
        const char* tag = tagNameFor(reinterpret_cast<const char*>(sub));
        if (tag && length > 0) {
            std::string text(static_cast<std::size_t>(length), '\0');
            // A failed read stops the list, keeping the tags gathered so far.
            if (!window.read(offset + 8, text.data(), text.size())) return;
            text.resize(std::strlen(text.c_str()));  // values are zero-terminated
            _tags.emplace_back(tag, text);
        }
        offset += 8 + length + (length & 1);
    }
}

// Integers are scaled into -1 to 1; floats pass through unscaled, except a NaN or infinity, which
// becomes 0.
float WavDecoder::sampleAt(const std::uint8_t* p) const {
    if (_format.encoding == Encoding::Float) {
        double value;
        if (_format.bytesPerSample == 4) {
            float f;
            std::memcpy(&f, p, 4);
            value = f;
        } else {
            std::memcpy(&value, p, 8);
        }
        return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
    }
    switch (_format.bytesPerSample) {
        // Example: 0 gives -1.0, 128 gives 0 and 255 gives 0.9921875.
        case 1: return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit is unsigned
        case 2: return static_cast<std::int16_t>(le16(p)) / 32768.0f;
        case 3: {
            // Placed in the top three bytes of a 32-bit word, so the sign comes along.
            std::uint32_t bits = (static_cast<std::uint32_t>(p[0]) << 8) |
                                 (static_cast<std::uint32_t>(p[1]) << 16) |
                                 (static_cast<std::uint32_t>(p[2]) << 24);
            // Dividing by 2^31 maps the bytes 00 00 80 (0x80000000) to -1.0.
            return static_cast<float>(static_cast<std::int32_t>(bits) / 2147483648.0);
        }
        default: return static_cast<float>(static_cast<std::int32_t>(le32(p)) / 2147483648.0);
    }
}

int WavDecoder::read(float* out, int frames) {
    std::int64_t left = _frameCount - _frame;
    // Clamped to the frames left, so a read at or past the end returns 0.
    int wanted = static_cast<int>(std::min<std::int64_t>(frames, std::max<std::int64_t>(left, 0)));
    if (wanted <= 0) return 0;
    _scratch.resize(static_cast<std::size_t>(wanted) * _format.blockAlign);
    // Reads from where the last seek or read left the source, which keeps it in step with _frame.
    std::size_t got = _source->read(_scratch.data(), _scratch.size());
    int count = static_cast<int>(got / _format.blockAlign);
    // The first channel goes left and the second right; a mono file feeds both sides from its one
    // channel, and channels past the second are not read.
    const int rightChannel = _format.channels > 1 ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* frame =
            _scratch.data() + static_cast<std::size_t>(i) * _format.blockAlign;
        out[2 * i] = sampleAt(frame);
        out[2 * i + 1] = sampleAt(frame + rightChannel * _format.bytesPerSample);
    }
    _frame += count;
    // Later reads then return 0, and frameCount reports the frames actually there.
    if (count < wanted) _frameCount = _frame;  // the file ended early
    return count;
}

bool WavDecoder::seek(std::int64_t frame) {
    // The end position itself is allowed. Example: data at 44, blockAlign 4 and frame 100 seek to
    // byte 444.
    if (frame < 0 || frame > _frameCount) return false;
    if (!_source->seek(_dataOffset + frame * _format.blockAlign)) return false;
    _frame = frame;
    return true;
}

}  // namespace platform
