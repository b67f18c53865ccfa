#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/list/EventDispatcher.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/ID3Info.h"
#include "platform/media/MemoryByteSource.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundLoaderContext.h"
#include "platform/media/SoundTransform.h"
#include "platform/runtime/ByteArray.h"

namespace platform {

class PcmBuffer;

// A sound that can be played any number of times at once, each playback on its own channel.
//
// It is either decoded whole when loaded (short effects: playing it costs no decoding) or, when
// loaded to play as music, kept as a file or compressed block that every playback decodes as it
// goes. WAV and Ogg Vorbis are understood, at 1000 to 1000000 Hz; a sound decoded whole may last
// 10 minutes (PcmBuffer::MAX_FRAMES), a longer one plays only as music.
//
// Loading a URL reads a local file (a path, or a "file:" URL) at once; the outcome is also
// reported as events on the main thread, after the call returns, so listeners added just
// after the load still hear them: "id3" when the file carries tags, then "complete"; or
// "ioError" (an IOErrorEvent) for a file that cannot be read or decoded, or an address that is
// not local. A sound that failed to load stays usable: play() gives null and loadError()
// says what went wrong.
class Sound : public EventDispatcher {
public:
    // Makes the class known to the runtime by name (run once by the boot).
    static void registerClass();

    Sound() = default;
    // With a non-empty address, loads it at once (see load).
    explicit Sound(const std::string& url, const Ref<SoundLoaderContext>& context = nullptr,
                   bool forcePlayAsMusic = false);

    void load(const std::string& url, const Ref<SoundLoaderContext>& context = nullptr,
              bool forcePlayAsMusic = false);
    // Loads `length` bytes of a compressed file from the buffer's position (fewer when fewer
    // remain). No events: the outcome is known when the call returns.
    void loadCompressedDataFromByteArray(const Ref<ByteArray>& bytes, int length,
                                         bool forcePlayAsMusic = false);
    void loadCompressedData(const void* data, std::size_t length, bool forcePlayAsMusic = false);

    // Plays from `startTime` milliseconds; when that pass ends the sound plays `loops` more
    // passes from the same start. Null when nothing is loaded or the mixer has no free voice.
    Ref<SoundChannel> play(double startTime = 0, int loops = 0,
                           const Ref<SoundTransform>& sndTransform = nullptr);

    // Length in milliseconds (0 when nothing is loaded).
    double get_length() const;
    // Tags of the loaded file; fields it does not carry are empty.
    Ref<ID3Info> get_id3() const { return _id3; }
    const std::string& get_url() const { return _url; }
    int get_bytesLoaded() const { return _bytesTotal; }
    int get_bytesTotal() const { return _bytesTotal; }
    bool get_isBuffering() const { return false; }

    // Empty after a successful load; otherwise why the last load failed.
    const std::string& loadError() const { return _loadError; }
    // What is wrong with a file that loaded all the same (it ends before its header says it
    // does, so it plays only what it holds), or empty.
    const std::string& damage() const { return _damage; }
    bool isLoaded() const { return _frameCount > 0 || _pcm || isStream(); }

private:
    void clear();
    void loadFrom(std::unique_ptr<ByteSource> bytes, bool stream);
    void decodeFrom(std::unique_ptr<ByteSource> bytes, bool stream);
    void fail(std::string why);
    bool isStream() const { return !_streamPath.empty() || _streamBytes; }
    std::unique_ptr<AudioDecoder> openStream() const;
    void postLoadEvents();

    std::shared_ptr<const PcmBuffer> _pcm;
    std::string _streamPath;
    MemoryByteSource::Bytes _streamBytes;
    // What each playback of a streamed sound opens it with: what the load found in the data,
    // for data of the size that was loaded.
    AudioDecoder::Reopener _reopen;
    std::int64_t _streamSize = 0;
    std::int64_t _frameCount = 0;
    Ref<ID3Info> _id3 = make<ID3Info>();
    std::string _url;
    std::string _loadError;
    std::string _damage;
    int _bytesTotal = 0;
};

}  // namespace platform
