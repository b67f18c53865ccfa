#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <climits>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>

#include "AudioFixtures.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/DecodedSoundBudget.h"
#include "platform/media/FileByteSource.h"
#include "platform/media/MemoryByteSource.h"
#include "platform/media/OggDecoder.h"
#include "platform/media/PcmBuffer.h"
#include "platform/media/ResampledStream.h"
#include "platform/media/WavDecoder.h"

using namespace audiotest;
using platform::AudioDecoder;
using platform::MemoryByteSource;
using platform::OggDecoder;
using platform::PcmBuffer;
using platform::ResampledStream;

namespace {

std::unique_ptr<AudioDecoder> decoderFor(const Bytes& bytes) {
    auto shared = std::make_shared<const Bytes>(bytes);
    return AudioDecoder::open(std::make_unique<MemoryByteSource>(shared));
}

// The bytes with `patch` written over them at `offset`.
Bytes patched(Bytes bytes, std::size_t offset, std::initializer_list<std::uint8_t> patch) {
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<long>(offset));
    return bytes;
}

std::vector<float> readAll(platform::AudioSource& source, int chunk) {
    std::vector<float> out;
    std::vector<float> buffer(static_cast<std::size_t>(chunk) * 2);
    while (int got = source.read(buffer.data(), chunk))
        out.insert(out.end(), buffer.begin(), buffer.begin() + 2 * got);
    return out;
}

// What a decoder asked of its source.
struct SourceUse {
    std::int64_t reads = 0;
    std::int64_t bytes = 0;
};

// Bytes in memory that count the reads made of them.
class CountedSource : public platform::ByteSource {
public:
    CountedSource(const Bytes& bytes, SourceUse& use)
        : _bytes(std::make_shared<const Bytes>(bytes)), _use(use) {}

    std::size_t read(void* destination, std::size_t count) override {
        const std::size_t got = _bytes.read(destination, count);
        ++_use.reads;
        _use.bytes += static_cast<std::int64_t>(got);
        return got;
    }
    bool seek(std::int64_t offset) override { return _bytes.seek(offset); }
    std::int64_t tell() const override { return _bytes.tell(); }
    std::int64_t size() const override { return _bytes.size(); }

private:
    MemoryByteSource _bytes;
    SourceUse& _use;
};

// Frames for as long as they are asked for, of a length it does not tell, or an allocation
// that fails on the first read.
class Endless : public AudioDecoder {
public:
    explicit Endless(bool exhausted) : _exhausted(exhausted) {}
    int sampleRate() const override { return 44100; }
    std::int64_t frameCount() const override { return -1; }
    int read(float* out, int frames) override {
        if (_exhausted) throw std::bad_alloc();
        std::fill(out, out + 2 * frames, 0.25f);
        return frames;
    }
    bool seek(std::int64_t) override { return false; }
    Reopener reopener() const override { return nullptr; }

private:
    bool _exhausted;
};

float peakOf(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

struct FormatCase {
    const char* name;
    SampleFormat format;
    bool extensible;
    double tolerance;
};

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

}  // namespace

TEST_P(WavFormats, DecodeToTheValuesWritten) {
    const FormatCase& c = GetParam();
    std::vector<double> samples;
    for (int i = 0; i < 50; ++i) samples.insert(samples.end(), {0.5, -0.25});
    auto decoder = decoderFor(makeWav({c.format, 2, 44100, c.extensible, {}}, samples));
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->sampleRate(), 44100);
    EXPECT_EQ(decoder->frameCount(), 50);
    std::vector<float> out(200);
    ASSERT_EQ(decoder->read(out.data(), 100), 50);
    for (int i = 0; i < 50; ++i) {
        EXPECT_NEAR(out[2 * i], 0.5, c.tolerance);
        EXPECT_NEAR(out[2 * i + 1], -0.25, c.tolerance);
    }
    EXPECT_EQ(decoder->read(out.data(), 100), 0);
}

INSTANTIATE_TEST_SUITE_P(AllSampleFormats, WavFormats,
                         ::testing::Values(FormatCase{"U8", SampleFormat::U8, false, 1.0 / 64},
                                           FormatCase{"S16", SampleFormat::S16, false, 1e-4},
                                           FormatCase{"S24", SampleFormat::S24, false, 1e-6},
                                           FormatCase{"S32", SampleFormat::S32, false, 1e-7},
                                           FormatCase{"F32", SampleFormat::F32, false, 0},
                                           FormatCase{"F64", SampleFormat::F64, false, 0},
                                           FormatCase{"ExtensibleS16", SampleFormat::S16, true,
                                                      1e-4},
                                           FormatCase{"ExtensibleF32", SampleFormat::F32, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WavDecoder, MonoIsHeardOnBothSidesAndWideLayoutsKeepTheFrontPair) {
    auto mono = decoderFor(makeWav({SampleFormat::S16, 1, 44100, false, {}}, {0.5, -0.5}));
    ASSERT_TRUE(mono);
    float out[4];
    ASSERT_EQ(mono->read(out, 2), 2);
    EXPECT_NEAR(out[0], 0.5, 1e-4);
    EXPECT_NEAR(out[1], 0.5, 1e-4);
    EXPECT_NEAR(out[3], -0.5, 1e-4);

    auto quad = decoderFor(makeWav({SampleFormat::F32, 4, 44100, false, {}}, {0.1, 0.2, 0.3, 0.4}));
    ASSERT_TRUE(quad);
    ASSERT_EQ(quad->read(out, 2), 1);
    EXPECT_FLOAT_EQ(out[0], 0.1f);
    EXPECT_FLOAT_EQ(out[1], 0.2f);
}

TEST(WavDecoder, ReadsInfoTagsAndSeeks) {
    auto decoder = decoderFor(makeWav(
        {SampleFormat::F32, 2, 8000, false, {{"TITLE", "Air"}, {"ARTIST", "Fleet"}}}, ramp(10)));
    ASSERT_TRUE(decoder);
    AudioDecoder::Tags expected{{"TITLE", "Air"}, {"ARTIST", "Fleet"}};
    EXPECT_EQ(decoder->tags(), expected);
    ASSERT_TRUE(decoder->seek(7));
    float out[2];
    ASSERT_EQ(decoder->read(out, 1), 1);
    EXPECT_FLOAT_EQ(out[0], 0.7f);
    EXPECT_FALSE(decoder->seek(11));
}

TEST(WavDecoder, ADataSizeBeyondTheFileIsCutToWhatTheFileHolds) {
    Bytes bytes = makeWav({SampleFormat::S16, 2, 44100, false, {}}, constant(0.5, 100));
    bytes.resize(bytes.size() - 40 * 4);  // lose the last 40 frames; the header still says 100
    auto decoder = decoderFor(bytes);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->frameCount(), 60);
}

TEST(AudioDecoder, RejectsWhatItCannotPlay) {
    Bytes valid = makeWav({SampleFormat::S16, 2, 44100, false, {}}, constant(0.1, 8));
    Bytes ogg = makeOgg(44100, 1, constant(0.1, 4000, 1));
    auto with = [&](std::size_t offset, std::initializer_list<std::uint8_t> patch) {
        return patched(valid, offset, patch);
    };
    // Layout of `valid`: RIFF header 0..11, "fmt " chunk header 12..19, fields from 20
    // (tag 20, channels 22, rate 24, block align 32, bits 34), "data" chunk at 36.
    const struct {
        const char* name;
        Bytes bytes;
        std::string problem;  // what the refusal says
    } cases[] = {
        {"empty", {}, AudioDecoder::NOT_AUDIO},
        {"unknown magic", Bytes{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0}, AudioDecoder::NOT_AUDIO},
        {"only the magic", Bytes{'R', 'I', 'F', 'F'}, "the file ends inside its RIFF header"},
        {"not WAVE", with(8, {'A', 'V', 'I', ' '}), "a RIFF file that holds no WAVE sound"},
        {"compressed format", with(20, {0x55, 0}),
         "the WAV sample format is not supported (format 85, 16 bits)"},
        {"12-bit samples", with(34, {12, 0}),
         "the WAV sample format is not supported (format 1, 12 bits)"},
        {"no channels", with(22, {0, 0}), "the WAV channel count 0 is not supported"},
        {"zero rate", with(24, {0, 0, 0, 0}),
         "the WAV sample rate 0 Hz is not supported (only 1000 to 1000000 Hz)"},
        // Brought to 44100 Hz, a sound at 1 Hz would take 44100 times its size in memory.
        {"1 Hz", with(24, {1, 0, 0, 0}),
         "the WAV sample rate 1 Hz is not supported (only 1000 to 1000000 Hz)"},
        {"50 Hz", with(24, {50, 0, 0, 0}),
         "the WAV sample rate 50 Hz is not supported (only 1000 to 1000000 Hz)"},
        {"2 MHz", with(24, {0x80, 0x84, 0x1E, 0}),
         "the WAV sample rate 2000000 Hz is not supported (only 1000 to 1000000 Hz)"},
        {"Ogg at 1 Hz", withVorbisRate(ogg, 1),
         "the Vorbis sample rate 1 Hz is not supported (only 1000 to 1000000 Hz)"},
        {"Ogg at 50 Hz", withVorbisRate(ogg, 50),
         "the Vorbis sample rate 50 Hz is not supported (only 1000 to 1000000 Hz)"},
        {"block smaller than a frame", with(32, {1, 0}),
         "the WAV block size 1 is too small for its samples"},
        {"no data chunk", with(36, {'j', 'u', 'n', 'k'}), "the WAV file has no sound data chunk"},
        {"cut inside the format", Bytes(valid.begin(), valid.begin() + 30),
         "its \"fmt \" chunk claims 16 bytes but the file holds 10 of them (the file is cut "
         "short, or its header is wrong)"},
        {"truncated Ogg", Bytes(ogg.begin(), ogg.begin() + 30),
         "the Ogg stream ends before its last page (the file is cut short)"},
        {"no Ogg page", with(0, {'O', 'g', 'g', 'S'}), "the file holds no valid Ogg page"},
    };
    for (const auto& c : cases) {
        std::string problem;
        auto shared = std::make_shared<const Bytes>(c.bytes);
        EXPECT_FALSE(AudioDecoder::open(std::make_unique<MemoryByteSource>(shared), &problem))
            << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
    }
    EXPECT_TRUE(decoderFor(valid));
    EXPECT_FALSE(platform::FileByteSource::open("no/such/file.wav"));
    EXPECT_FALSE(platform::FileByteSource::open("."));
}

// A file that ends before its header says it does (cut short, or a header that claims 2 GB)
// still gives the frames it holds, and says what is wrong with it; a whole file says nothing,
// nor do the sizes a streaming writer leaves unknown or bytes after an Ogg stream's last page.
TEST(AudioDecoder, AFileThatEndsEarlyGivesWhatItHoldsAndSaysSo) {
    const Bytes wav = makeWav({SampleFormat::S16, 2, 44100, false, {}}, constant(0.5, 100));
    // Noise, so that the sound takes many pages.
    std::vector<double> noise(44100 * 2);
    std::uint32_t seed = 777;
    for (double& sample : noise)
        sample = ((seed = seed * 1664525u + 1013904223u) >> 8) / 8388608.0 - 1;
    const Bytes ogg = makeOgg(44100, 1, noise);
    auto cut = [](const Bytes& bytes, std::size_t size) {
        return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(size));
    };
    // Past the headers, in a page of sound: its checksum no longer holds.
    const Bytes oggHit = patched(ogg, ogg.size() * 3 / 4, {0x5A, 0xA5, 0x5A, 0xA5});
    const Bytes streamed =
        patched(patched(wav, 40, {0xFF, 0xFF, 0xFF, 0xFF}), 4, {0xFF, 0xFF, 0xFF, 0xFF});
    auto appended = [](Bytes bytes, const std::string& tail) {
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    // An ID3v1 tag, as some taggers append to any sound file (its 'O's look for a page).
    std::string tag = "TAGOcean of Guns";
    tag.resize(128, '\0');
    const std::string junkWithNul("ju\0k\xE8\x03\0\0", 8);  // claims 1000 bytes, holds none
    const struct {
        const char* name;
        Bytes bytes;
        std::string damage;   // empty: none
        std::int64_t frames;  // -1: not checked
    } cases[] = {
        {"whole WAV", wav, "", 100},
        {"WAV cut to 60 bytes", cut(wav, 60),
         "its \"data\" chunk claims 400 bytes but the file holds 16 of them (the file is cut "
         "short, or its header is wrong)",
         4},
        {"WAV data claiming 2 GB", patched(wav, 40, {0xFF, 0xFF, 0xFF, 0x7F}),
         "its \"data\" chunk claims 2147483647 bytes but the file holds 400 of them (the file "
         "is cut short, or its header is wrong)",
         100},
        {"WAV whose RIFF header claims 2 GB", patched(wav, 4, {0xFF, 0xFF, 0xFF, 0x7F}),
         "its RIFF header claims 2147483655 bytes but the file holds 444 of them (the file is "
         "cut short, or its header is wrong)",
         100},
        // A writer that cannot seek back leaves 0xFFFFFFFF: the data runs to the file's end.
        {"WAV data of unknown size", patched(wav, 40, {0xFF, 0xFF, 0xFF, 0xFF}), "", 100},
        {"WAV of unknown sizes", streamed, "", 100},
        {"WAV of unknown sizes, cut", cut(streamed, 60), "", 4},
        {"WAV with a NUL in a chunk id", appended(wav, junkWithNul),
         "its \"ju\\x00k\" chunk claims 1000 bytes but the file holds 0 of them (the file is "
         "cut short, or its header is wrong)",
         100},
        {"WAV without frames", patched(patched(cut(wav, 44), 40, {0, 0, 0, 0}), 4, {36, 0, 0, 0}),
         "the WAV file holds no sound", 0},
        {"whole Ogg", ogg, "", 44100 * 2},
        {"Ogg cut in half", cut(ogg, ogg.size() / 2),
         "the Ogg stream ends before its last page (the file is cut short)", -1},
        {"Ogg with a damaged page", oggHit, "the Ogg stream is damaged: ", -1},
        {"Ogg with a tag after its last page", appended(ogg, tag), "", 44100 * 2},
        {"Ogg with a damaged page and a tag", appended(oggHit, tag),
         "the Ogg stream is damaged: ", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoder = decoderFor(c.bytes);
        ASSERT_TRUE(decoder);
        if (c.damage.empty()) EXPECT_EQ(decoder->damage(), "");
        else EXPECT_EQ(decoder->damage().rfind(c.damage, 0), 0u) << decoder->damage();
        if (c.frames >= 0) EXPECT_EQ(decoder->frameCount(), c.frames);
        auto pcm = PcmBuffer::decode(std::move(decoder));
        if (c.frames != 0) EXPECT_GT(pcm->frameCount(), 0) << "the frames it holds play";
    }
}

// However many chunks a WAV file holds, finding its format, its sound and its tags reads the
// file about once, many chunks at a read: not a seek and a read per chunk, which took 25 s for
// a file of 32 MiB of empty chunks.
TEST(WavDecoder, FindingItsChunksReadsTheFileAboutOnce) {
    constexpr int EMPTY_CHUNKS = 1 << 17;  // 1 MiB of them
    const Bytes wav =
        makeWav({SampleFormat::S16, 2, 44100, false, {{"TITLE", "Air"}}}, constant(0.5, 100));
    // Layout of `wav`: RIFF header 0..11 (its size at 4), "fmt " chunk at 12, "data" chunk at
    // 36, "LIST" chunk at 444 (its size at 448), its first entry after "INFO" at 456.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty chunks before the format",
         inserted(wav, 12, emptyChunks("junk", EMPTY_CHUNKS), {4})},
        {"empty entries before the title",
         inserted(wav, 456, emptyChunks("INAM", EMPTY_CHUNKS), {4, 448})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourceUse use;
        std::string problem;
        auto decoder =
            platform::WavDecoder::open(std::make_unique<CountedSource>(c.bytes, use), &problem);
        ASSERT_TRUE(decoder) << problem;
        EXPECT_EQ(decoder->frameCount(), 100);
        EXPECT_EQ(decoder->tags(), (AudioDecoder::Tags{{"TITLE", "Air"}}));
        EXPECT_EQ(decoder->damage(), "");
        const auto size = static_cast<std::int64_t>(c.bytes.size());
        EXPECT_LE(use.bytes, 2 * size);
        EXPECT_LE(use.reads, 8 + size / 16384) << "reads of a file of " << size << " bytes";
        float out[2];
        ASSERT_EQ(decoder->read(out, 1), 1);
        EXPECT_NEAR(out[0], 0.5, 1e-4);
    }
}

// A file may chain streams one after another; up to OggDecoder::MAX_CHAINED_STREAMS of them
// play, and the rest are left out and named, as damage. libvorbisfile looks through a whole
// chain whenever it opens one: a chain of a thousand short streams was read 26 times over.
TEST(OggDecoder, AChainOfMoreStreamsThanPlayedIsCutSayingSo) {
    const Bytes one = makeOgg(44100, 1, constant(0.25, 441, 1));
    constexpr int PLAYED = OggDecoder::MAX_CHAINED_STREAMS;
    const std::string cut =
        "the Ogg file chains more than 16 streams: only the first 16 are played";
    const struct {
        int streams;
        std::string damage;
    } cases[] = {
        {2, ""},
        {PLAYED, ""},
        {PLAYED + 1, cut},
        {1000, cut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.streams);
        const Bytes chain = chainedOgg(one, c.streams);
        SourceUse use;
        std::string problem;
        auto decoder = OggDecoder::open(std::make_unique<CountedSource>(chain, use), &problem);
        ASSERT_TRUE(decoder) << problem;
        EXPECT_EQ(decoder->damage(), c.damage);
        const int played = std::min(c.streams, PLAYED);
        EXPECT_EQ(decoder->frameCount(), 441 * played);
        ResampledStream stream(std::move(decoder));
        const std::vector<float> all = readAll(stream, 4096);
        EXPECT_EQ(all.size(), 2u * 441 * played);
        EXPECT_NEAR(peakOf(all), 0.25, 0.05);
        // A long chain costs a read of the file and the opening of the streams played.
        if (c.streams == 1000) EXPECT_LE(use.bytes, 2 * static_cast<std::int64_t>(chain.size()));
    }
}

TEST(OggDecoder, DecodesLengthLevelAndComments) {
    auto decoder = decoderFor(makeOgg(44100, 1, sine(440, 0.5, 44100, 22050, 1),
                                      {{"title", "Intro"}, {"ARTIST", "Brisel"}}));
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->sampleRate(), 44100);
    EXPECT_EQ(decoder->frameCount(), 22050);
    AudioDecoder::Tags expected{{"TITLE", "Intro"}, {"ARTIST", "Brisel"}};
    EXPECT_EQ(decoder->tags(), expected);
    ResampledStream stream(std::move(decoder));
    std::vector<float> all = readAll(stream, 1000);
    ASSERT_EQ(all.size(), 2u * 22050);
    EXPECT_NEAR(peakOf(all), 0.5, 0.05);
    EXPECT_FLOAT_EQ(all[1000], all[1001]);  // mono on both sides
}

TEST(ResampledStream, DoublesA22050HzRampWithMidpoints) {
    auto buffer =
        PcmBuffer::decode(decoderFor(makeWav({SampleFormat::F32, 2, 22050, false, {}}, ramp(100))));
    ASSERT_TRUE(buffer);
    ASSERT_EQ(buffer->frameCount(), 200);
    const float* f = buffer->frames();
    EXPECT_FLOAT_EQ(f[2 * 10], 0.05f);   // source frame 5
    EXPECT_FLOAT_EQ(f[2 * 11], 0.055f);  // halfway to frame 6
    EXPECT_FLOAT_EQ(f[2 * 199], 0.99f);  // the tail holds the last value
}

TEST(ResampledStream, ChunkingAndSeekingGiveTheSameFrames) {
    for (int rate : {48000, 32000, 11025, 44100}) {
        Bytes wav = makeWav({SampleFormat::F32, 2, rate, false, {}}, sine(300, 0.8, rate, 5000));
        ResampledStream whole(decoderFor(wav));
        std::int64_t expectedLength = (5000LL * 44100 + rate - 1) / rate;
        EXPECT_EQ(whole.frameCount(), expectedLength) << rate;
        std::vector<float> reference = readAll(whole, 4096);
        ASSERT_EQ(static_cast<std::int64_t>(reference.size()), 2 * expectedLength) << rate;

        ResampledStream pieces(decoderFor(wav));
        EXPECT_EQ(readAll(pieces, 7), reference) << rate;

        ResampledStream seeked(decoderFor(wav));
        ASSERT_TRUE(seeked.seek(1234));
        std::vector<float> tail = readAll(seeked, 333);
        EXPECT_EQ(tail, std::vector<float>(reference.begin() + 2 * 1234, reference.end())) << rate;
    }
}

TEST(AudioDecoder, DamagedFilesDecodeToSomethingOrNothingButNeverCrash) {
    const Bytes originals[] = {
        makeWav({SampleFormat::S24, 2, 22050, false, {{"TITLE", "t"}}}, sine(200, 0.5, 22050, 600)),
        makeOgg(22050, 2, sine(200, 0.5, 22050, 3000), {{"ARTIST", "a"}}),
    };
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    int decoded = 0;
    for (const Bytes& original : originals) {
        for (int round = 0; round < 150; ++round) {
            Bytes damaged = original;
            int flips = 1 + static_cast<int>(next() % 8);
            for (int i = 0; i < flips; ++i)
                damaged[next() % damaged.size()] = static_cast<std::uint8_t>(next() >> 24);
            if (round % 3 == 0) damaged.resize(next() % damaged.size());
            if (auto buffer = PcmBuffer::decode(decoderFor(damaged))) {
                ++decoded;
                for (std::int64_t i = 0; i < 2 * buffer->frameCount(); ++i)
                    ASSERT_TRUE(std::isfinite(buffer->frames()[i]));
            }
        }
    }
    EXPECT_GT(decoded, 0);  // most single flips land in sample data and still decode
}

TEST(ResampledStream, AnAbsurdLengthClaimIsNotTrusted) {
    // A decoder whose header claims far more frames than its data holds.
    class Boastful : public AudioDecoder {
    public:
        int sampleRate() const override { return 22050; }
        std::int64_t frameCount() const override { return INT64_MAX / 2; }
        int read(float* out, int frames) override {
            int n = std::min(frames, 100 - _given);
            std::fill(out, out + 2 * n, 0.25f);
            _given += n;
            return n;
        }
        bool seek(std::int64_t) override { return false; }
        Reopener reopener() const override { return nullptr; }

    private:
        int _given = 0;
    };
    ResampledStream stream(std::make_unique<Boastful>());
    EXPECT_EQ(stream.frameCount(), -1);  // too large to convert: unknown
    auto buffer = PcmBuffer::decode(std::make_unique<Boastful>());
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->frameCount(), 200);
}

// A decoded sound may take PcmBuffer::MAX_FRAMES frames; one that would take more, told by its
// header or found on the way, and one for which memory runs out, are refused, saying why,
// instead of taking all the memory there is or throwing at the game.
TEST(PcmBuffer, ASoundTooLongOrTooLargeForMemoryIsRefusedSayingWhy) {
    constexpr std::int64_t TEN_SECONDS = 10 * 44100;
    // 10.001 seconds at 1000 Hz, which its header tells.
    const Bytes longWav = makeWav({SampleFormat::U8, 1, 1000, false, {}}, constant(0, 10001, 1));
    const std::string tooLong = "the sound is too long to decode whole (longer than 10 seconds)";
    struct {
        const char* name;
        std::unique_ptr<AudioDecoder> decoder;
        std::string problem;
    } cases[] = {
        {"length not told", std::make_unique<Endless>(false), tooLong},
        {"length told", decoderFor(longWav), tooLong},
        {"memory runs out", std::make_unique<Endless>(true), PcmBuffer::OUT_OF_MEMORY},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.decoder);
        std::string problem;
        EXPECT_FALSE(PcmBuffer::decode(std::move(c.decoder), &problem, TEN_SECONDS));
        EXPECT_EQ(problem, c.problem);
    }
    // Ten seconds exactly are taken.
    auto fits = PcmBuffer::decode(
        decoderFor(makeWav({SampleFormat::U8, 1, 1000, false, {}}, constant(0, 10000, 1))), nullptr,
        TEN_SECONDS);
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->frameCount(), TEN_SECONDS);
}

// What sounds decoded whole hold together is bounded. A sound that the budget cannot hold is
// refused before anything is decoded when its header tells its length, or as soon as it passes
// the budget when the header does not; what a refused decode took is given back. A buffer
// holds what its samples need (the header's length, not a doubling past it) and gives it back
// when it goes.
TEST(PcmBuffer, ASoundTheBudgetCannotHoldIsRefusedAndWhatABufferHoldsIsCounted) {
    auto& budget = platform::DecodedSoundBudget::instance();
    ASSERT_EQ(budget.held(), 0) << "no sound decoded by another test is left";
    {
        const SoundBudgetOf oneMiB(1 << 20);
        // Four seconds: 1.3 MiB decoded, from a file of 0.7 MB.
        const Bytes fourSeconds =
            makeWav({SampleFormat::S16, 2, 44100, false, {}}, constant(0.5, 4 * 44100));
        SourceUse use;
        std::string problem;
        PcmBuffer::Refusal refusal = PcmBuffer::Refusal::None;
        EXPECT_FALSE(
            PcmBuffer::decode(AudioDecoder::open(std::make_unique<CountedSource>(fourSeconds, use)),
                              &problem, PcmBuffer::MAX_FRAMES, &refusal));
        EXPECT_EQ(refusal, PcmBuffer::Refusal::OverBudget);
        EXPECT_EQ(problem,
                  "the sounds held decoded would pass their budget of 1 MiB (0.0 MiB held, this "
                  "one takes 1.3 MiB)");
        EXPECT_LT(use.bytes, static_cast<std::int64_t>(fourSeconds.size() / 4))
            << "only the header is read";

        EXPECT_FALSE(PcmBuffer::decode(std::make_unique<Endless>(false), &problem,
                                       PcmBuffer::MAX_FRAMES, &refusal));
        EXPECT_EQ(refusal, PcmBuffer::Refusal::OverBudget);
        EXPECT_EQ(budget.held(), 0) << "a refused decode gives back what it took";
    }
    // 100 seconds at 1000 Hz: 4,410,000 frames at the mixer's rate, more than are set aside at
    // first, so the room grows on the way to the header's length.
    auto buffer = PcmBuffer::decode(
        decoderFor(makeWav({SampleFormat::U8, 1, 1000, false, {}}, constant(0, 100000, 1))));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->frameCount(), 4410000);
    EXPECT_EQ(buffer->bytesHeld(), buffer->frameCount() * 8);
    EXPECT_EQ(budget.held(), buffer->bytesHeld());
    buffer.reset();
    EXPECT_EQ(budget.held(), 0);
}
