#include "platform/media/OggDecoder.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/media/PrefixByteSource.h"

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

// Why libvorbisfile refused to open a stream.
std::string refusalOf(int code) {
    switch (code) {
        case OV_EREAD: return "the Ogg file could not be read";
        case OV_ENOTVORBIS: return "the Ogg file holds no Vorbis sound";
        case OV_EVERSION: return "the Vorbis version is not supported";
        case OV_EBADHEADER: return "the Vorbis headers are damaged";
        default:
            return "the Ogg Vorbis stream cannot be decoded (error " + std::to_string(code) + ")";
    }
}

// What the walk over an Ogg file's pages found.
struct PageCheck {
    std::string problem;     // what is wrong, or empty
    std::int64_t kept = -1;  // when a chain has more streams than are played: the bytes
                             // before the first stream left out; otherwise -1
};

// Walks the pages from the start (libogg checks each page's checksum) and tells what is wrong:
// no page at all, an end before the page that closes the stream, bytes that are no valid page
// between pages, or more chained streams than are played (the walk ends at the first stream
// left out). Nothing for a whole stream, nor for bytes after the page that closes it (a tag or
// padding that some tools append). The source is left at its start.
PageCheck checkPages(ByteSource& source) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_page page;
    long pages = 0;
    bool closed = false;  // the last page read ends its stream
    long damaged = 0;     // bytes skipped as no valid page, before a page
    long skipped = 0;     // such bytes since the last page: damage only if a page follows
    int streams = 0;
    std::int64_t offset = 0;  // where the next page or skipped run starts
    PageCheck check;
    constexpr long CHUNK = 65536;
    source.seek(0);
    while (check.kept < 0) {
        const long found = ogg_sync_pageseek(&sync, &page);
        if (found > 0 && ogg_page_bos(&page) && ++streams > OggDecoder::MAX_CHAINED_STREAMS) {
            check.kept = offset;
            break;
        }
        if (found > 0) {
            ++pages;
            closed = ogg_page_eos(&page) != 0;
            damaged += skipped;
            skipped = 0;
        }
        if (found < 0) skipped -= found;
        offset += found < 0 ? -found : found;
        if (found != 0) continue;
        char* buffer = ogg_sync_buffer(&sync, CHUNK);
        const std::size_t got = buffer ? source.read(buffer, CHUNK) : 0;
        if (got == 0) break;
        ogg_sync_wrote(&sync, static_cast<long>(got));
    }
    // What is left is the start of a page the file cuts off, or a few bytes of no page.
    const long left = check.kept < 0 ? sync.fill - sync.returned : 0;
    const bool cutPage =
        left > 0 && std::memcmp(sync.data + sync.returned, "OggS", std::min(left, 4L)) == 0;
    if (!cutPage) skipped += left;
    ogg_sync_clear(&sync);
    source.seek(0);
    if (check.kept >= 0)
        check.problem = "the Ogg file chains more than " +
                        std::to_string(OggDecoder::MAX_CHAINED_STREAMS) +
                        " streams: only the first " +
                        std::to_string(OggDecoder::MAX_CHAINED_STREAMS) + " are played";
    else if (pages == 0 && !cutPage) check.problem = "the file holds no valid Ogg page";
    else if (cutPage || !closed)
        check.problem = "the Ogg stream ends before its last page (the file is cut short)";
    else if (damaged > 0)
        check.problem =
            "the Ogg stream is damaged: " + std::to_string(damaged) + " bytes are no valid page";
    return check;
}

}  // namespace

OggDecoder::OggDecoder(std::unique_ptr<ByteSource> source)
    : _source(std::move(source)), _vorbis(std::make_unique<Vorbis>()) {}

OggDecoder::~OggDecoder() = default;

std::unique_ptr<OggDecoder> OggDecoder::open(std::unique_ptr<ByteSource> source,
                                             std::string* problem, Check check) {
    std::int64_t kept = -1;
    std::string damage;
    if (check == Check::WholeFile) {
        PageCheck pages = checkPages(*source);
        kept = pages.kept;
        damage = std::move(pages.problem);
    }
    std::unique_ptr<OggDecoder> decoder(new OggDecoder(playedPart(std::move(source), kept)));
    decoder->_kept = kept;
    decoder->_damage = std::move(damage);
    auto refuse = [&](const std::string& why) -> std::unique_ptr<OggDecoder> {
        // A stream cut short inside its headers is better told by the cut.
        if (problem) *problem = decoder->_damage.empty() ? why : decoder->_damage;
        return nullptr;
    };
    ov_callbacks callbacks{readBytes, seekBytes, closeNothing, tellBytes};
    Vorbis& v = *decoder->_vorbis;
    const int opened = ov_open_callbacks(decoder->_source.get(), &v.file, nullptr, 0, callbacks);
    if (opened != 0) return refuse(refusalOf(opened));
    v.open = true;
    const vorbis_info* info = ov_info(&v.file, -1);
    if (!info || info->channels < 1) return refuse("the Vorbis stream has no channels");
    const std::string rateRefusal = rateProblem("Vorbis", info->rate);
    if (!rateRefusal.empty()) return refuse(rateRefusal);
    decoder->_sampleRate = static_cast<int>(info->rate);
    ogg_int64_t total = ov_pcm_total(&v.file, -1);
    decoder->_frameCount = total >= 0 ? total : -1;
    // libvorbisfile leaves a chain of streams past its first one, which a sound decoded whole
    // would lose: it is put back at the start.
    if (ov_pcm_tell(&v.file) != 0) ov_pcm_seek(&v.file, 0);
    decoder->readComments();
    return decoder;
}

AudioDecoder::Reopener OggDecoder::reopener() const {
    return [kept = _kept](std::unique_ptr<ByteSource> source) -> std::unique_ptr<AudioDecoder> {
        auto decoder = open(playedPart(std::move(source), kept), nullptr, Check::HeadersOnly);
        if (decoder) decoder->_kept = kept;
        return decoder;
    };
}

std::unique_ptr<ByteSource> OggDecoder::playedPart(std::unique_ptr<ByteSource> source,
                                                   std::int64_t kept) {
    if (kept < 0) return source;
    return std::make_unique<PrefixByteSource>(std::move(source), kept);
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
