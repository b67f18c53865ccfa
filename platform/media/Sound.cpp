#include "platform/media/Sound.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>

#include "platform/media/AudioDecoder.h"
#include "platform/media/FileByteSource.h"
#include "platform/media/IOErrorEvent.h"
#include "platform/media/Mixer.h"
#include "platform/media/PcmBuffer.h"
#include "platform/media/PcmSource.h"
#include "platform/media/ResampledStream.h"
#include "platform/runtime/ClassBuilder.h"

namespace platform {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int high = i + 2 < text.size() && text[i] == '%' ? hexValue(text[i + 1]) : -1;
        int low = high >= 0 ? hexValue(text[i + 2]) : -1;
        if (low >= 0) {
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The file a URL names: a plain path as it is, a "file:" URL without its scheme and host.
// False for any other scheme: only local files are read.
bool localPathOf(const std::string& url, std::string& path) {
    std::size_t colon = url.find(':');
    bool hasScheme =
        colon != std::string::npos && colon >= 2 &&
        std::all_of(url.begin(), url.begin() + static_cast<long>(colon), [](unsigned char c) {
            return std::isalnum(c) || c == '+' || c == '-' || c == '.';
        });
    if (!hasScheme) {
        path = url;
        return !url.empty();
    }
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "file") return false;
    std::string rest = url.substr(colon + 1);
    if (rest.rfind("//", 0) == 0) {
        std::size_t slash = rest.find('/', 2);
        std::string host =
            rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!host.empty() && host != "localhost") return false;
        rest = slash == std::string::npos ? "" : rest.substr(slash);
    }
    path = percentDecoded(rest);
    return !path.empty();
}

std::int64_t frameAt(double milliseconds) {
    if (!(milliseconds > 0)) return 0;  // negative and NaN start at the beginning
    // The tolerance makes a position read from a channel map back onto the same frame.
    double frame = std::floor(milliseconds * Mixer::SAMPLE_RATE / 1000.0 + 1e-6);
    return frame > 9e15 ? static_cast<std::int64_t>(9e15) : static_cast<std::int64_t>(frame);
}

}  // namespace

Sound::Sound(const std::string& url, const Ref<SoundLoaderContext>& context,
             bool forcePlayAsMusic) {
    if (!url.empty()) load(url, context, forcePlayAsMusic);
}

void Sound::clear() {
    _pcm.reset();
    _streamPath.clear();
    _streamBytes.reset();
    _reopen = nullptr;
    _streamStamp = {};
    _frameCount = 0;
    _id3 = make<ID3Info>();
    _loadError.clear();
    _damage.clear();
    _notice.clear();
    _bytesTotal = 0;
}

void Sound::dropStream() {
    _streamPath.clear();
    _streamBytes.reset();
    _reopen = nullptr;
    _streamStamp = {};
}

void Sound::load(const std::string& url, const Ref<SoundLoaderContext>&, bool forcePlayAsMusic) {
    clear();
    _url = url;
    std::string path;
    if (!localPathOf(url, path)) return fail("Error #2032: Stream Error. URL: " + url);
    auto file = FileByteSource::open(path);
    if (!file) return fail("Error #2032: Stream Error. URL: " + url);
    _bytesTotal = static_cast<int>(std::min<std::int64_t>(file->size(), INT32_MAX));
    _streamPath = path;
    loadFrom(std::move(file), forcePlayAsMusic);
    if (!_loadError.empty()) return fail(_loadError);
    postLoadEvents();
}

void Sound::loadCompressedDataFromByteArray(const Ref<ByteArray>& bytes, int length,
                                            bool forcePlayAsMusic) {
    if (!bytes) {
        clear();
        _loadError = "No sound data.";
        return;
    }
    int start = std::min(bytes->get_position(), bytes->get_length());
    std::size_t count =
        static_cast<std::size_t>(std::clamp(length, 0, bytes->get_length() - start));
    loadCompressedData(bytes->data() + start, count, forcePlayAsMusic);
}

void Sound::loadCompressedData(const void* data, std::size_t length, bool forcePlayAsMusic) {
    clear();
    if (!data || length == 0) {
        _loadError = "No sound data.";
        return;
    }
    auto begin = static_cast<const std::uint8_t*>(data);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(begin, begin + length);
    _bytesTotal = static_cast<int>(std::min<std::size_t>(length, INT32_MAX));
    _streamBytes = bytes;
    loadFrom(std::make_unique<MemoryByteSource>(bytes), forcePlayAsMusic);
}

void Sound::loadFrom(std::unique_ptr<ByteSource> bytes, bool stream) {
    // Whatever a file claims, a failed allocation is told as this file's fault, never thrown
    // at the game.
    try {
        decodeFrom(std::move(bytes), stream);
    } catch (const std::bad_alloc&) {
        _loadError = PcmBuffer::OUT_OF_MEMORY;
    }
    // A failed load leaves nothing to play; the bytes are kept, to be read again at each
    // playback, only by a sound that is streamed.
    if (!_loadError.empty()) {
        _pcm.reset();
        _frameCount = 0;
        _notice.clear();
    }
    if (!_loadError.empty() || _pcm) dropStream();
}

void Sound::decodeFrom(std::unique_ptr<ByteSource> bytes, bool stream) {
    const ByteSource::Stamp stamp = bytes->stamp();
    auto decoder = AudioDecoder::open(std::move(bytes), &_loadError);
    if (!decoder) return;
    const std::string damage = decoder->damage();
    auto id3 = ID3Info::fromTags(decoder->tags());
    auto reopen = decoder->reopener();
    std::string why;  // why a sound is not decoded whole
    if (!stream) {
        PcmBuffer::Refusal refusal = PcmBuffer::Refusal::None;
        _pcm = PcmBuffer::decode(std::move(decoder), &why, PcmBuffer::MAX_FRAMES, &refusal);
        if (_pcm) {
            _frameCount = _pcm->frameCount();
        } else if (refusal == PcmBuffer::Refusal::OverBudget ||
                   refusal == PcmBuffer::Refusal::OutOfMemory) {
            // Decoded as it plays, the sound costs a playback's worth of memory: the game goes
            // on with it, and it is not decoded whole again.
            _notice = why + "; it is decoded as it plays instead";
        } else {
            _loadError = why;
            return;
        }
    }
    if (!_pcm && !keepAsStream(std::move(reopen), stamp, std::move(decoder))) {
        _loadError = why;  // its file has gone, or changed into what cannot be played
        return;
    }
    _damage = damage;
    _id3 = id3;
}

bool Sound::keepAsStream(AudioDecoder::Reopener reopen, const ByteSource::Stamp& stamp,
                         std::unique_ptr<AudioDecoder> decoder) {
    _reopen = std::move(reopen);
    _streamStamp = stamp;
    // A sound that was being decoded whole has given its decoder up: it is opened again, as
    // a playback opens it.
    if (!decoder) decoder = openStream();
    if (!decoder) return false;
    _frameCount = std::max<std::int64_t>(ResampledStream(std::move(decoder)).frameCount(), 0);
    return true;
}

void Sound::fail(std::string why) {
    std::string url = _url;
    clear();
    _url = url;
    _loadError = why;
    Ref<Sound> self(this);
    Mixer::instance().post([self, why] {
        self->dispatchEvent(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, why, 2032));
    });
}

void Sound::postLoadEvents() {
    Ref<Sound> self(this);
    bool tagged = !(_id3->songName.empty() && _id3->artist.empty() && _id3->album.empty() &&
                    _id3->comment.empty() && _id3->genre.empty() && _id3->track.empty() &&
                    _id3->year.empty());
    Mixer::instance().post([self, tagged] {
        if (tagged) self->dispatchEvent(make<Event>(Event::ID3));
        self->dispatchEvent(make<Event>(Event::COMPLETE));
    });
}

std::unique_ptr<AudioDecoder> Sound::openStream() const {
    std::unique_ptr<ByteSource> source;
    if (_streamBytes) source = std::make_unique<MemoryByteSource>(_streamBytes);
    else source = FileByteSource::open(_streamPath);
    if (!source) return nullptr;
    // The file was looked through when it loaded; each playback reads only what it plays. A
    // file of another size, modification time, device or inode than was loaded has been changed
    // or replaced since, and is looked at anew.
    if (source->stamp() != _streamStamp) return AudioDecoder::open(std::move(source));
    return _reopen(std::move(source));
}

Ref<SoundChannel> Sound::play(double startTime, int loops,
                              const Ref<SoundTransform>& sndTransform) {
    std::unique_ptr<AudioSource> source;
    if (_pcm) {
        source = std::make_unique<PcmSource>(_pcm);
    } else if (isStream()) {
        // The file may have gone since it was loaded: then there is nothing to play.
        auto decoder = openStream();
        if (decoder) source = std::make_unique<ResampledStream>(std::move(decoder));
    }
    if (!source) return nullptr;

    SoundTransform transform = sndTransform ? *sndTransform : SoundTransform();
    auto channel = make<SoundChannel>();
    auto voice = Mixer::instance().start(std::move(source), frameAt(startTime), std::max(loops, 0),
                                         transform.get_volume(), transform.get_pan(),
                                         [channel] { channel->complete(); });
    if (!voice) return nullptr;
    channel->attach(std::move(voice), transform);
    return channel;
}

double Sound::get_length() const {
    return static_cast<double>(_frameCount) * 1000.0 / Mixer::SAMPLE_RATE;
}

void Sound::registerClass() {
    ClassInfo::define<Sound>("platform.media.Sound")
        .parent<EventDispatcher>()
        .constructor<std::string, Ref<SoundLoaderContext>, bool>(
            {Dynamic(""), Dynamic(), Dynamic(false)})
        .property("length", &Sound::get_length)
        .property("id3", &Sound::get_id3)
        .property("url", &Sound::get_url)
        .property("bytesLoaded", &Sound::get_bytesLoaded)
        .property("bytesTotal", &Sound::get_bytesTotal)
        .property("isBuffering", &Sound::get_isBuffering)
        .method("load", &Sound::load, {Dynamic(), Dynamic(false)})
        .method("loadCompressedDataFromByteArray", &Sound::loadCompressedDataFromByteArray,
                {Dynamic(false)})
        .method("play", &Sound::play, {Dynamic(0.0), Dynamic(0), Dynamic()});
}

}  // namespace platform
