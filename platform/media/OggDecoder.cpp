#include "platform/media/OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace platform {

struct OggDecoder::Vorbis {
    OggVorbis_File file{};
    bool open = false;
    ~Vorbis() {
        if (open) ov_clear(&file);
    }
};

namespace {

std::size_t readBytes(void* destination, std::size_t size, std::size_t count, void* source) {
    if (size == 0) return 0;
    return static_cast<ByteSource*>(source)->read(destination, size * count) / size;
}

int seekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* bytes = static_cast<ByteSource*>(source);
    std::int64_t base = whence == SEEK_CUR ? bytes->tell() : whence == SEEK_END ? bytes->size() : 0;
    return bytes->seek(base + offset) ? 0 : -1;
}

long tellBytes(void* source) { return static_cast<long>(static_cast<ByteSource*>(source)->tell()); }

// The source object is owned by the decoder, not by libvorbisfile.
int closeNothing(void*) { return 0; }

// Vorbis orders three channels and five or more as left, centre, right, ...
int rightChannelOf(int channels) {
    if (channels == 1) return 0;
    if (channels == 3 || channels >= 5) return 2;
    return 1;
}

float finite(float sample) { return std::isfinite(sample) ? sample : 0.0f; }

}  // namespace

OggDecoder::OggDecoder(std::unique_ptr<ByteSource> source)
    : _source(std::move(source)), _vorbis(std::make_unique<Vorbis>()) {}

OggDecoder::~OggDecoder() = default;

std::unique_ptr<OggDecoder> OggDecoder::open(std::unique_ptr<ByteSource> source) {
    std::unique_ptr<OggDecoder> decoder(new OggDecoder(std::move(source)));
    ov_callbacks callbacks{readBytes, seekBytes, closeNothing, tellBytes};
    Vorbis& v = *decoder->_vorbis;
    if (ov_open_callbacks(decoder->_source.get(), &v.file, nullptr, 0, callbacks) != 0)
        return nullptr;
    v.open = true;
    const vorbis_info* info = ov_info(&v.file, -1);
    // Rates beyond a million are not audio any player makes; refusing them keeps the rate
    // conversion's arithmetic in range.
    constexpr long MAX_SAMPLE_RATE = 1'000'000;
    if (!info || info->rate <= 0 || info->rate > MAX_SAMPLE_RATE || info->channels < 1)
        return nullptr;
    decoder->_sampleRate = static_cast<int>(info->rate);
    ogg_int64_t total = ov_pcm_total(&v.file, -1);
    decoder->_frameCount = total >= 0 ? total : -1;
    decoder->readComments();
    return decoder;
}

void OggDecoder::readComments() {
    const vorbis_comment* comments = ov_comment(&_vorbis->file, -1);
    if (!comments) return;
    for (int i = 0; i < comments->comments; ++i) {
        std::string entry(comments->user_comments[i],
                          static_cast<std::size_t>(std::max(comments->comment_lengths[i], 0)));
        std::size_t equals = entry.find('=');
        if (equals == std::string::npos) continue;
        std::string key = entry.substr(0, equals);
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        _tags.emplace_back(key, entry.substr(equals + 1));
    }
}

int OggDecoder::read(float* out, int frames) {
    // A damaged stream may report gaps; decoding goes on after each, but not forever.
    constexpr int MAX_GAPS_PER_READ = 64;
    int produced = 0;
    int gaps = 0;
    while (produced < frames) {
        float** pcm = nullptr;
        int link = 0;
        long got = ov_read_float(&_vorbis->file, &pcm, frames - produced, &link);
        if (got == OV_HOLE && ++gaps <= MAX_GAPS_PER_READ) continue;
        if (got <= 0) break;  // the end, or damage that ends the stream
        const vorbis_info* info = ov_info(&_vorbis->file, link);
        int right = rightChannelOf(info ? info->channels : 1);
        for (long i = 0; i < got; ++i, ++produced) {
            out[2 * produced] = finite(pcm[0][i]);
            out[2 * produced + 1] = finite(pcm[right][i]);
        }
    }
    return produced;
}

bool OggDecoder::seek(std::int64_t frame) {
    return frame >= 0 && ov_pcm_seek(&_vorbis->file, frame) == 0;
}

}  // namespace platform
