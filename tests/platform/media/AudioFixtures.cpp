/*
 * Builds sound files in memory for the decoder tests. makeWav lays out a RIFF/WAVE image byte by
 * byte, and makeOgg encodes through libvorbisenc with a comment header packed here.
 * withVorbisRate, chainedOgg and inserted rewrite finished images, setting the Ogg checksums or
 * RIFF sizes their changes touch. Fields go out little-endian through put16, put32 and
 * putLittle32, except the size patches done with memcpy, which take the host's order.
 * writeTempFile keeps files in a per-process folder removed at exit, and SoundBudgetOf sets the
 * decoded-sound budget while it lives.
 */
#include "AudioFixtures.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <unistd.h>

#include "platform/media/DecodedSoundBudget.h"

namespace audiotest {

namespace {

// Low byte first: 0x1234 is written as 34 12.
void put16(Bytes& out, std::uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
// The low half goes first, giving four little-endian bytes.
void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Exactly four characters are copied with no terminator, so callers must pass four-letter ids.
void putTag(Bytes& out, const char* id) { out.insert(out.end(), id, id + 4); }

int bytesPer(SampleFormat f) {
    switch (f) {
        case SampleFormat::U8: return 1;
        case SampleFormat::S16: return 2;
        case SampleFormat::S24: return 3;
        case SampleFormat::S32:
        case SampleFormat::F32: return 4;
        case SampleFormat::F64: return 8;
    }
    return 0;
}

bool isFloat(SampleFormat f) { return f == SampleFormat::F32 || f == SampleFormat::F64; }

void putSample(Bytes& out, SampleFormat f, double v) {
    switch (f) {
        case SampleFormat::U8:
            // Unsigned 8-bit centred on 128: 0.5 gives lround(63.5) = 64, then 192.
            out.push_back(static_cast<std::uint8_t>(std::lround(v * 127) + 128));
            break;
        case SampleFormat::S16:
            // Negative values wrap to two's complement and put16 keeps the low 16 bits: -0.25
            // gives lround(-8191.75) = -8192, written as 0xE000.
            put16(out, static_cast<std::uint32_t>(std::lround(v * 32767)));
            break;
        case SampleFormat::S24: {
            // Like S16, this keeps the low three bytes of the two's-complement value, low byte
            // first.
            auto s = static_cast<std::uint32_t>(std::lround(v * 8388607));
            out.push_back(s & 0xFF);
            out.push_back((s >> 8) & 0xFF);
            out.push_back((s >> 16) & 0xFF);
            break;
        }
        case SampleFormat::S32:
            // Full 32-bit scale: 1.0 gives 0x7FFFFFFF.
            put32(out, static_cast<std::uint32_t>(std::llround(v * 2147483647.0)));
            break;
        case SampleFormat::F32: {
            // The float's bit pattern is written as a little-endian word.
            float x = static_cast<float>(v);
            std::uint32_t bits;
            std::memcpy(&bits, &x, 4);
            put32(out, bits);
            break;
        }
        case SampleFormat::F64: {
            std::uint64_t bits;
            std::memcpy(&bits, &v, 8);
            // The low word goes first, so all eight bytes come out little-endian.
            put32(out, bits & 0xFFFFFFFF);
            put32(out, bits >> 32);
            break;
        }
    }
}

Bytes infoChunk(const Tags& tags) {
    Bytes list;
    putTag(list, "INFO");
    for (const auto& [key, value] : tags) {
        // TITLE maps to INAM, ARTIST to IART, and every other key to ICMT.
        putTag(list, key == "TITLE" ? "INAM" : key == "ARTIST" ? "IART" : "ICMT");
        // The size counts the terminating NUL; when that makes it odd, a pad byte follows that the
        // size leaves out: "Air" gives size 4, while "Ab" gives size 3 plus a pad.
        std::uint32_t size = static_cast<std::uint32_t>(value.size() + 1);
        put32(list, size);
        list.insert(list.end(), value.begin(), value.end());
        list.push_back(0);
        if (size & 1) list.push_back(0);
    }
    return list;
}

}  // namespace

Bytes makeWav(const WavLayout& layout, const std::vector<double>& samples) {
    int width = bytesPer(layout.format);
    Bytes fmt;
    // Integer PCM gets tag 1 and float gets 3; the extensible layout writes its own tag here and
    // carries the plain tag in its sub-format.
    int tag = isFloat(layout.format) ? 3 : 1;
    put16(fmt, layout.extensible ? 0xFFFE : tag);
    put16(fmt, layout.channels);
    put32(fmt, layout.rate);
    // Byte rate is rate × channels × width: 44100 × 2 × 2 = 176400.
    put32(fmt, layout.rate * layout.channels * width);
    // The block is one frame: 4 bytes for stereo 16-bit.
    put16(fmt, layout.channels * width);
    put16(fmt, width * 8);
    if (layout.extensible) {
        // The 22 extension bytes are the valid bits (2), a 32-bit field (4) and the 16-byte
        // sub-format.
        put16(fmt, 22);
        put16(fmt, width * 8);
        put32(fmt, 3);
        put16(fmt, tag);  // the sub-format GUID starts with the plain format tag
        const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), rest, rest + 14);
    }
    Bytes data;
    for (double v : samples) putSample(data, layout.format, v);
    // The pad byte stays out of the chunk size written below, which counts only the samples.
    if (data.size() & 1) data.push_back(0);  // pad to an even chunk

    Bytes out;
    putTag(out, "RIFF");
    // This size is not known until every chunk is in place.
    put32(out, 0);  // patched below
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, static_cast<std::uint32_t>(fmt.size()));
    out.insert(out.end(), fmt.begin(), fmt.end());
    putTag(out, "data");
    put32(out, static_cast<std::uint32_t>(samples.size() * width));
    out.insert(out.end(), data.begin(), data.end());
    if (!layout.tags.empty()) {
        Bytes list = infoChunk(layout.tags);
        putTag(out, "LIST");
        put32(out, static_cast<std::uint32_t>(list.size()));
        out.insert(out.end(), list.begin(), list.end());
    }
    // Everything after the 8-byte "RIFF" and size: for 100 stereo S16 frames with no tags, the
    // file is 444 bytes, so the size is 436.
    std::uint32_t riffSize = static_cast<std::uint32_t>(out.size() - 8);
    std::memcpy(out.data() + 4, &riffSize, 4);  // little-endian host
    return out;
}

Bytes inserted(Bytes bytes, std::size_t offset, const Bytes& more,
               std::initializer_list<std::size_t> sizesAt) {
    // The sizesAt offsets are read after the insert, so they must lie before `offset` to still
    // name the same fields.
    bytes.insert(bytes.begin() + static_cast<long>(offset), more.begin(), more.end());
    for (std::size_t at : sizesAt) {
        std::uint32_t size;
        std::memcpy(&size, bytes.data() + at, 4);  // little-endian host
        // Each size grows by the inserted length; 1 << 17 empty chunks add 1 MiB.
        size += static_cast<std::uint32_t>(more.size());
        std::memcpy(bytes.data() + at, &size, 4);
    }
    return bytes;
}

Bytes emptyChunks(const char* id, int count) {
    Bytes chunks;
    // Each chunk is eight bytes, id and zero size, with no body.
    chunks.reserve(8 * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        putTag(chunks, id);
        put32(chunks, 0);
    }
    return chunks;
}

namespace {

void putLittle32(Bytes& out, std::size_t value) {
    // Low byte first; only the low 32 bits of the value are kept.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The comment header with the tags as "KEY=value" comments: packed here, not by libvorbis, whose
// packer grows its buffer 256 bytes at a time (a copy each time under the sanitizers), too slow
// for the tens of thousands of tags the growth tests write.
Bytes commentPacket(const Tags& tags) {
    static const std::string vendor = "kestrel tests";
    // Packet type 3 and the "vorbis" signature begin a Vorbis comment header, then the vendor
    // string and a comment count follow, each length 32-bit.
    Bytes packet = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    putLittle32(packet, vendor.size());
    packet.insert(packet.end(), vendor.begin(), vendor.end());
    putLittle32(packet, tags.size());
    for (const auto& [key, value] : tags) {
        const std::string text = key + "=" + value;
        putLittle32(packet, text.size());
        packet.insert(packet.end(), text.begin(), text.end());
    }
    packet.push_back(1);  // the framing bit
    return packet;
}

}  // namespace

Bytes makeOgg(int rate, int channels, const std::vector<double>& samples, const Tags& tags) {
    vorbis_info info;
    vorbis_info_init(&info);
    // Quality 0.5; a rate and channel count the encoder refuses ends in an exception.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0)
        throw std::runtime_error("vorbisenc");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // Every image made here uses the same serial; chainedOgg rewrites it per link.
    ogg_stream_init(&stream, 1234);

    Bytes out;
    ogg_page page;
    auto append = [&out](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    ogg_packet header, commentHeader, codeHeader;
    // The comment packet built from the empty `comment` is replaced by the one packed here;
    // `comments` lives to the end of the function, past the packetin that is given its pointer.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    Bytes comments = commentPacket(tags);
    commentHeader.packet = comments.data();
    commentHeader.bytes = static_cast<long>(comments.size());
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page)) append(page);

    // drain turns each block the encoder has ready into packets and appends only pages that
    // pageout reports full; anything left over waits for the final flush.
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) append(page);
            }
        }
    };
    // A trailing partial frame is ignored: 5 stereo samples give 2 frames.
    const int frames = static_cast<int>(samples.size()) / channels;
    constexpr int CHUNK = 1024;
    for (int start = 0; start < frames; start += CHUNK) {
        int count = std::min(CHUNK, frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = static_cast<float>(samples[(start + i) * channels + c]);
        vorbis_analysis_wrote(&dsp, count);
        drain();
    }
    // Writing 0 frames marks the end of the stream so the encoder gives out its last blocks, and
    // the final flush writes the last partial page.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page)) append(page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

Bytes withVorbisRate(Bytes ogg, std::uint32_t rate) {
    // The first page holds the identification header alone: "\x01vorbis", the version (4
    // bytes), the channels (1), then the rate. Its segment table gives the body's length.
    const int segments = ogg[26];
    long bodyLength = 0;
    for (int i = 0; i < segments; ++i) bodyLength += ogg[27 + i];
    // The page points into the vector itself, so setting the checksum writes it in place.
    ogg_page page{ogg.data(), 27 + segments, ogg.data() + 27 + segments, bodyLength};
    // Offset 12 is 1 + 6 + 4 + 1 bytes into the body; the rate is written little-endian.
    for (int i = 0; i < 4; ++i) page.body[12 + i] = static_cast<std::uint8_t>(rate >> (8 * i));
    ogg_page_checksum_set(&page);
    return ogg;
}

Bytes chainedOgg(const Bytes& ogg, int count) {
    Bytes chain;
    chain.reserve(ogg.size() * static_cast<std::size_t>(count));
    for (int link = 0; link < count; ++link) {
        const std::size_t start = chain.size();
        chain.insert(chain.end(), ogg.begin(), ogg.end());
        // Each page: a 27-byte header (the serial number at 14), its segment table, its body.
        for (std::size_t at = start; at < chain.size();) {
            std::uint8_t* header = chain.data() + at;
            const int segments = header[26];
            long bodyLength = 0;
            for (int i = 0; i < segments; ++i) bodyLength += header[27 + i];
            // Each link gets its own serial, 1000, 1001 and so on, and the checksum is set again
            // because the serial lies inside the page it covers.
            const std::uint32_t serial = 1000 + static_cast<std::uint32_t>(link);
            for (int i = 0; i < 4; ++i)
                header[14 + i] = static_cast<std::uint8_t>(serial >> (8 * i));
            ogg_page page{header, 27 + segments, header + 27 + segments, bodyLength};
            ogg_page_checksum_set(&page);
            // Steps over header, segment table and body, so the input must consist of whole pages.
            at += static_cast<std::size_t>(27 + segments + bodyLength);
        }
    }
    return chain;
}

std::vector<double> constant(double value, int frames, int channels) {
    return std::vector<double>(static_cast<std::size_t>(frames) * channels, value);
}

std::vector<double> sine(double hertz, double amplitude, int rate, int frames, int channels) {
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        // The phase comes from the frame index: at 440 Hz and 44100 Hz, frame 25 is about a
        // quarter cycle, near the peak.
        double v = amplitude * std::sin(2 * std::numbers::pi * hertz * i / rate);
        for (int c = 0; c < channels; ++c) out.push_back(v);
    }
    return out;
}

std::vector<double> ramp(int frames, int channels) {
    std::vector<double> out;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) out.push_back(static_cast<double>(i) / frames);
    return out;
}

namespace {

// One folder per test process, removed when the process ends.
struct TempFolder {
    // The process id in the name keeps concurrent test processes apart.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("ks_media_" + std::to_string(::getpid()));
    TempFolder() { std::filesystem::create_directories(path); }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

std::string writeTempFile(const std::string& name, const Bytes& bytes) {
    // A function-local static is made on the first call and destroyed at exit, removing every file
    // written here.
    static TempFolder folder;
    const auto& dir = folder.path;
    auto path = (dir / name).string();
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is returned; an existing file of that name is overwritten.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The old limit is kept before the new one is set, and the destructor puts it back; deleted copies
// ensure it is restored exactly once.
SoundBudgetOf::SoundBudgetOf(std::int64_t bytes)
    : _before(platform::DecodedSoundBudget::instance().limit()) {
    platform::DecodedSoundBudget::instance().setLimit(bytes);
}

SoundBudgetOf::~SoundBudgetOf() { platform::DecodedSoundBudget::instance().setLimit(_before); }

}  // namespace audiotest
