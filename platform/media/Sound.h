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
// 10 minutes (PcmBuffer::MAX_FRAMES), a longer one plays only as music. A sound that the sounds
// held decoded leave no room for (DecodedSoundBudget), or that memory cannot hold decoded, is
// kept as music is instead, and notice() says why.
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
    // Why a sound loaded to be decoded whole is decoded as it plays instead (the budget of
    // decoded sound is met, or memory ran out while decoding it), or empty.
    const std::string& notice() const { return _notice; }
    bool isLoaded() const { return _frameCount > 0 || _pcm || isStream(); }

private:
    void clear();
    void loadFrom(std::unique_ptr<ByteSource> bytes, bool stream);
    void decodeFrom(std::unique_ptr<ByteSource> bytes, bool stream);
    // Keeps the sound to be decoded as it plays; false when its bytes cannot be read again.
    bool keepAsStream(AudioDecoder::Reopener reopen, const ByteSource::Stamp& stamp,
                      std::unique_ptr<AudioDecoder> decoder);
    void dropStream();
    void fail(std::string why);
    bool isStream() const { return static_cast<bool>(_reopen); }
    std::unique_ptr<AudioDecoder> openStream() const;
    void postLoadEvents();

    std::shared_ptr<const PcmBuffer> _pcm;
    // Where a streamed sound's bytes are read again at each playback: its file, or the
    // compressed block it was loaded from.
    std::string _streamPath;
    MemoryByteSource::Bytes _streamBytes;
    // What each playback of a streamed sound opens it with: what the load found in the data,
    // for the data that was loaded (of the same stamp); null unless the sound is streamed.
    AudioDecoder::Reopener _reopen;
    ByteSource::Stamp _streamStamp;
    std::int64_t _frameCount = 0;
    Ref<ID3Info> _id3 = make<ID3Info>();
    std::string _url;
    std::string _loadError;
    std::string _damage;
    std::string _notice;
    int _bytesTotal = 0;
};

}  // namespace platform
