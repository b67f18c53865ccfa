#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "platform/media/DecodedSoundBudget.h"
#include "platform/media/IOErrorEvent.h"
#include "platform/media/MediaClasses.h"
#include "platform/media/Mixer.h"
#include "platform/media/PcmBuffer.h"
#include "platform/media/SoftLimiter.h"
#include "platform/media/Sound.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Reflect.h"

using namespace audiotest;
using platform::Event;
using platform::IOErrorEvent;
using platform::make;
using platform::Mixer;
using platform::Ref;
using platform::Sound;
using platform::SoundChannel;
using platform::SoundTransform;

namespace {

constexpr double FRAME_MS = 1000.0 / 61;

// What this process has read from files and pipes so far (Linux), or -1 where not told: the
// bytes ("rchar:") or the read calls ("syscr:").
std::int64_t readSoFar(const std::string& what) {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::int64_t value = 0;
    while (io >> key >> value)
        if (key == what) return value;
    return -1;
}

std::int64_t bytesReadSoFar() { return readSoFar("rchar:"); }

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override { mixer.reset(); }
    void TearDown() override { mixer.reset(); }

    static Ref<Sound> fromBytes(const Bytes& bytes, bool stream = false) {
        auto sound = make<Sound>();
        sound->loadCompressedData(bytes.data(), bytes.size(), stream);
        return sound;
    }

    std::vector<float> pull(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        mixer.mix(out.data(), frames);
        return out;
    }

    // Records the type of every event `target` raises of the given kinds.
    static void record(const Ref<platform::EventDispatcher>& target, std::vector<std::string>& log,
                       std::initializer_list<const char*> types) {
        for (const char* type : types)
            target->addEventListener(type, [&log](Event* e) {
                auto* error = e->as<IOErrorEvent>();
                log.push_back(e->get_type() + (error ? ":" + std::to_string(error->errorID) : ""));
            });
    }

    Mixer& mixer = Mixer::instance();
};

}  // namespace

TEST_F(SoundTest, SmokeAWavAndAnOggPlayTogetherIntoTheBuffer) {
    // A WAV holding a steady level on the left only, and an Ogg sine on both sides.
    std::vector<double> wavSamples;
    for (int i = 0; i < 4410; ++i) wavSamples.insert(wavSamples.end(), {0.25, 0.0});
    auto wav = fromBytes(makeWav({SampleFormat::S16, 2, 22050, false, {}}, wavSamples));
    auto ogg = fromBytes(makeOgg(44100, 1, sine(441, 0.5, 44100, 8820, 1)));
    ASSERT_TRUE(wav->isLoaded()) << wav->loadError();
    ASSERT_TRUE(ogg->isLoaded()) << ogg->loadError();
    EXPECT_NEAR(wav->get_length(), 200, 0.05);
    EXPECT_NEAR(ogg->get_length(), 200, 0.05);

    ASSERT_TRUE(wav->play());
    ASSERT_TRUE(ogg->play());
    auto out = pull(8820);
    // The right side hears the sine alone, the left side the sine lifted by the WAV's level.
    float rightPeak = 0, leftMinusRight = 0;
    for (int i = 1000; i < 8000; ++i) {
        rightPeak = std::max(rightPeak, std::fabs(out[2 * i + 1]));
        leftMinusRight += out[2 * i] - out[2 * i + 1];
    }
    EXPECT_NEAR(rightPeak, 0.5, 0.05);
    EXPECT_NEAR(leftMinusRight / 7000, 0.25, 1e-3);
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(SoundTest, ChannelsFollowTheDrivenClockAndReportTheirEndOnTheMainThread) {
    auto sound =
        fromBytes(makeWav({SampleFormat::S16, 1, 44100, false, {}}, constant(0.5, 44100, 1)));
    auto channel = sound->play(250, 1);
    ASSERT_TRUE(channel);
    std::vector<std::string> events;
    record(channel, events, {Event::SOUND_COMPLETE});

    for (int i = 0; i < 30; ++i) mixer.advance(FRAME_MS);  // 491.8 ms
    EXPECT_NEAR(channel->get_position(), 250 + 491.8, 0.1);
    EXPECT_NEAR(channel->get_leftPeak(), 0.5, 1e-4);
    for (int i = 0; i < 30; ++i)
        mixer.advance(FRAME_MS);  // past 1000 ms: the second pass, from 250
    EXPECT_NEAR(channel->get_position(), 250 + 983.6 - 750, 0.1);
    mixer.dispatchCompletions();
    EXPECT_TRUE(events.empty());

    for (int i = 0; i < 40; ++i) mixer.advance(FRAME_MS);
    EXPECT_TRUE(events.empty());  // ended, but not yet delivered
    mixer.dispatchCompletions();
    EXPECT_EQ(events, std::vector<std::string>{"soundComplete"});
    EXPECT_DOUBLE_EQ(channel->get_position(), 1000);
    EXPECT_EQ(channel->get_leftPeak(), 0);
}

TEST_F(SoundTest, StoppingEndsSilentlyAndKeepsThePosition) {
    auto sound = fromBytes(makeWav({SampleFormat::S16, 2, 44100, false, {}}, constant(0.5, 4410)));
    auto channel = sound->play();
    std::vector<std::string> events;
    record(channel, events, {Event::SOUND_COMPLETE});
    mixer.advance(50);
    channel->stop();
    mixer.advance(100);
    mixer.dispatchCompletions();
    EXPECT_TRUE(events.empty());
    EXPECT_NEAR(channel->get_position(), 50, 0.03);
    EXPECT_EQ(pull(4)[0], 0.0f);
}

TEST_F(SoundTest, TransformsAreCopiedInAndOut) {
    auto sound = fromBytes(makeWav({SampleFormat::F32, 2, 44100, false, {}}, constant(0.5, 1000)));
    auto transform = make<SoundTransform>(0.5, -1);
    auto channel = sound->play(0, 0, transform);
    transform->set_volume(1);  // after handing over: no effect
    auto out = pull(1);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);

    auto current = channel->get_soundTransform();
    EXPECT_DOUBLE_EQ(current->get_pan(), -1);
    current->set_pan(0.5);
    EXPECT_FLOAT_EQ(pull(1)[1], 0.0f);  // a copy: the playback is unchanged until assigned
    channel->set_soundTransform(current);
    out = pull(1);
    EXPECT_FLOAT_EQ(out[0], 0.125f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    EXPECT_FLOAT_EQ(static_cast<float>(channel->get_rightPeak()), 0.25f);
}

// Games assign a transform every frame, mostly with the values already in use: those leave the
// playback as it is, and every change, of the volume or of the pan alone, still reaches it.
// progress() reads what the getters read.
TEST_F(SoundTest, ReassigningTheTransformInUseKeepsThePlaybackAndChangesStillReachIt) {
    auto sound = fromBytes(makeWav({SampleFormat::F32, 2, 44100, false, {}}, constant(0.5, 1000)));
    auto channel = sound->play(0, 0, make<SoundTransform>(0.5, 0));
    const struct {
        double volume, pan;
        float left, right;
    } steps[] = {
        {0.5, 0, 0.25f, 0.25f},  // the values in use
        {0.5, -1, 0.25f, 0.0f},  // the pan alone
        {1.0, -1, 0.5f, 0.0f},   // the volume alone
        {1.0, -1, 0.5f, 0.0f},  {0.5, 0, 0.25f, 0.25f},
    };
    for (const auto& step : steps) {
        channel->set_soundTransform(make<SoundTransform>(step.volume, step.pan));
        const auto out = pull(1);
        EXPECT_FLOAT_EQ(out[0], step.left);
        EXPECT_FLOAT_EQ(out[1], step.right);
        const SoundChannel::Progress progress = channel->progress();
        EXPECT_DOUBLE_EQ(progress.position, channel->get_position());
        EXPECT_FLOAT_EQ(static_cast<float>(progress.leftPeak), step.left);
        EXPECT_FLOAT_EQ(static_cast<float>(progress.rightPeak), step.right);
    }
    EXPECT_GT(channel->progress().position, 0);
}

TEST_F(SoundTest, AStreamPlaysTheSameSamplesAsAFullLoad) {
    Bytes wav = makeWav({SampleFormat::S16, 2, 32000, false, {}}, sine(500, 0.7, 32000, 6000));
    auto full = fromBytes(wav);
    std::string path = writeTempFile("stream.wav", wav);
    auto stream = make<Sound>(path, nullptr, true);
    ASSERT_TRUE(stream->isLoaded()) << stream->loadError();
    EXPECT_DOUBLE_EQ(stream->get_length(), full->get_length());

    full->play(100);
    std::vector<float> expected = pull(4000);
    stream->play(100);
    EXPECT_EQ(pull(4000), expected);

    // Two playbacks of one stream run side by side, each with its own position.
    auto first = stream->play();
    mixer.advance(50);
    auto second = stream->play();
    mixer.advance(20);
    EXPECT_NEAR(first->get_position(), 70, 0.03);
    EXPECT_NEAR(second->get_position(), 20, 0.03);
}

TEST_F(SoundTest, LoadingAFileRaisesTagsThenCompleteAfterTheCall) {
    Bytes ogg =
        makeOgg(22050, 2, sine(300, 0.3, 22050, 11025), {{"TITLE", "Air"}, {"ARTIST", "Brisel"}});
    std::string path = writeTempFile("tagged.ogg", ogg);
    struct Case {
        std::string url;
        bool stream;
    };
    for (const Case& c : {Case{path, false}, Case{"file://" + path, true}}) {
        auto sound = make<Sound>();
        std::vector<std::string> events;
        record(sound, events, {Event::ID3, Event::COMPLETE, IOErrorEvent::IO_ERROR});
        sound->load(c.url, nullptr, c.stream);
        EXPECT_TRUE(events.empty()) << c.url;
        EXPECT_EQ(sound->get_id3()->songName, "Air");
        EXPECT_EQ(sound->get_id3()->artist, "Brisel");
        EXPECT_NEAR(sound->get_length(), 500, 0.05);
        mixer.dispatchCompletions();
        EXPECT_EQ(events, (std::vector<std::string>{"id3", "complete"})) << c.url;
    }

    // Without tags there is no "id3" event.
    auto plain = make<Sound>();
    std::vector<std::string> events;
    record(plain, events, {Event::ID3, Event::COMPLETE});
    plain->load(writeTempFile("plain.wav", makeWav({}, constant(0.1, 100))));
    mixer.dispatchCompletions();
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
}

TEST_F(SoundTest, FailedLoadsReportAnErrorAndNeverPlay) {
    std::string garbage = writeTempFile("garbage.ogg", Bytes(300, 0x4F));
    const std::vector<std::string> urls = {
        "http://example.invalid/air.wav",
        "https://host/a.ogg",
        "file://otherhost/a.wav",
        "no/such/file.wav",
        garbage,
        "",
    };
    for (const std::string& url : urls) {
        auto sound = make<Sound>();
        std::vector<std::string> events;
        record(sound, events, {Event::COMPLETE, IOErrorEvent::IO_ERROR});
        sound->load(url, nullptr, url.size() % 2 == 0);
        EXPECT_FALSE(sound->loadError().empty()) << url;
        EXPECT_FALSE(sound->play()) << url;
        EXPECT_EQ(sound->get_length(), 0) << url;
        mixer.dispatchCompletions();
        EXPECT_EQ(events, std::vector<std::string>{"ioError:2032"}) << url;
    }
}

TEST_F(SoundTest, BadOrMissingBytesGiveAnUnplayableSound) {
    auto valid = makeWav({}, constant(0.1, 100));
    auto damaged = Bytes(valid.begin(), valid.begin() + 20);
    auto notSound = Bytes{'P', 'K', 3, 4, 0, 0, 0, 0};
    for (const Bytes& bytes : {damaged, notSound, Bytes{}}) {
        auto sound = fromBytes(bytes);
        EXPECT_FALSE(sound->loadError().empty());
        EXPECT_FALSE(sound->isLoaded());
        EXPECT_FALSE(sound->play());
    }
    auto none = make<Sound>();
    none->loadCompressedDataFromByteArray(nullptr, 10);
    EXPECT_FALSE(none->play());
    EXPECT_FALSE(make<Sound>()->play());  // never loaded
}

TEST_F(SoundTest, LoadsFromAByteArrayAtItsPosition) {
    auto wav = makeWav({SampleFormat::S16, 1, 44100, false, {}}, constant(0.5, 441, 1));
    auto buffer = make<platform::ByteArray>();
    buffer->writeUTFBytes("xyz");
    buffer->writeBytes(wav.data(), wav.size());
    buffer->set_position(3);
    auto sound = make<Sound>();
    sound->loadCompressedDataFromByteArray(buffer, buffer->get_length(), false);
    ASSERT_TRUE(sound->isLoaded()) << sound->loadError();
    EXPECT_NEAR(sound->get_length(), 10, 1e-9);
    sound->play();
    EXPECT_NEAR(pull(1)[0], 0.5, 1e-4);
}

TEST_F(SoundTest, TheClassesAnswerByName) {
    platform::registerMediaClasses();
    using platform::ClassInfo;
    using platform::Dynamic;
    using platform::Reflect;

    const ClassInfo* transformClass = ClassInfo::resolve("platform.media.SoundTransform");
    ASSERT_TRUE(transformClass);
    Dynamic transform(transformClass->createInstance({Dynamic(0.5)}));
    EXPECT_DOUBLE_EQ(Reflect::getProperty(transform, "volume").toFloat(), 0.5);
    EXPECT_TRUE(Reflect::setProperty(transform, "pan", Dynamic(1.0)));

    auto path = writeTempFile("named.wav", makeWav({}, constant(0.5, 441)));
    Dynamic sound(ClassInfo::resolve("platform.media.Sound")->createInstance({Dynamic(path)}));
    EXPECT_NEAR(Reflect::getProperty(sound, "length").toFloat(), 10, 1e-9);
    Dynamic channel = Reflect::callMethod(sound, "play", {Dynamic(0.0), Dynamic(0), transform});
    ASSERT_TRUE(channel.as<SoundChannel>());
    auto out = pull(1);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    EXPECT_NEAR(Reflect::getProperty(channel, "position").toFloat(), 1000.0 / 44100, 1e-9);
}

TEST_F(SoundTest, APositionReadBackResumesOnTheSameFrame) {
    auto sound = fromBytes(makeWav({SampleFormat::F32, 1, 44100, false, {}}, ramp(44100, 1)));
    for (int frames : {1, 661, 30000, 44099}) {
        auto first = sound->play();
        mixer.mix(std::vector<float>(2 * frames).data(), frames);
        double paused = first->get_position();
        first->stop();
        auto resumed = sound->play(paused);
        // The ramp's value tells the frame (the mixer's limiter bends the top of it).
        EXPECT_FLOAT_EQ(pull(1)[0],
                        platform::SoftLimiter::apply(static_cast<float>(frames) / 44100))
            << frames;
        resumed->stop();
    }
}

// A sound whose rate no player makes, or too long to hold decoded, is refused with the reason,
// where it once took all the memory there was (at 1 Hz, 44100 times its size). The long one
// still plays as music, decoded as it plays.
TEST_F(SoundTest, ASoundAtAnUnplayableRateOrTooLongToHoldIsRefusedSayingWhy) {
    const Bytes tenMinutesAndAMillisecond =
        makeWav({SampleFormat::U8, 1, 1000, false, {}}, constant(0, 600001, 1));
    const std::string onlyPlayable = " is not supported (only 1000 to 1000000 Hz)";
    const struct {
        const char* name;
        Bytes bytes;
        bool stream;
        std::string loadError;
    } cases[] = {
        {"WAV at 1 Hz", makeWav({SampleFormat::S16, 1, 1, false, {}}, constant(0.5, 100, 1)), false,
         "the WAV sample rate 1 Hz" + onlyPlayable},
        {"WAV at 50 Hz, as music",
         makeWav({SampleFormat::S16, 1, 50, false, {}}, constant(0.5, 100, 1)), true,
         "the WAV sample rate 50 Hz" + onlyPlayable},
        {"Ogg at 1 Hz", withVorbisRate(makeOgg(44100, 1, constant(0.5, 200, 1)), 1), false,
         "the Vorbis sample rate 1 Hz" + onlyPlayable},
        {"longer than 10 minutes", tenMinutesAndAMillisecond, false,
         "the sound is too long to decode whole (longer than 600 seconds)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sound = fromBytes(c.bytes, c.stream);
        EXPECT_EQ(sound->loadError(), c.loadError);
        EXPECT_FALSE(sound->isLoaded());
        EXPECT_FALSE(sound->play());
        EXPECT_EQ(sound->get_length(), 0);
    }
    auto music = fromBytes(tenMinutesAndAMillisecond, true);
    EXPECT_EQ(music->loadError(), "");
    EXPECT_NEAR(music->get_length(), 600001, 0.05);
    EXPECT_TRUE(music->play());
}

// An Ogg file played as music has its pages checked once, when it loads (what is wrong is
// told then); each playback opens the file again but reads only what it plays, not the whole
// file again on the game's thread.
TEST_F(SoundTest, AStreamedOggIsCheckedWhenItLoadsNotAtEachPlay) {
    if (bytesReadSoFar() < 0) GTEST_SKIP() << "the system does not tell the bytes read";
    std::vector<double> noise(44100 * 40);
    std::uint32_t seed = 99;
    for (double& sample : noise)
        sample = ((seed = seed * 1664525u + 1013904223u) >> 8) / 8388608.0 - 1;
    Bytes ogg = makeOgg(44100, 1, noise);
    const std::size_t hit = ogg.size() / 2;
    for (std::size_t i = hit; i < hit + 4; ++i) ogg[i] ^= 0x5A;  // one page's checksum fails
    auto sound = make<Sound>(writeTempFile("checked-once.ogg", ogg), nullptr, true);
    ASSERT_TRUE(sound->isLoaded()) << sound->loadError();
    EXPECT_EQ(sound->damage().rfind("the Ogg stream is damaged: ", 0), 0u) << sound->damage();

    constexpr int PLAYS = 4;
    const std::int64_t before = bytesReadSoFar();
    for (int i = 0; i < PLAYS; ++i) ASSERT_TRUE(sound->play());
    const std::int64_t read = bytesReadSoFar() - before;
    EXPECT_LT(read, static_cast<std::int64_t>(ogg.size()) * PLAYS / 2)
        << read << " bytes read for " << PLAYS << " playbacks of a file of " << ogg.size();
}

// Music is looked through once, when it loads, at the cost of reading the file about once (a
// read takes many chunks or pages); each playback opens it with what the load found. Neither a
// WAV file of many chunks nor a long chain of Ogg streams is looked through again, on the
// game's thread, at every play: a WAV file of 32 MiB of empty chunks took 25 s to load, a seek
// and a read per chunk, and as long again at each play.
TEST_F(SoundTest, MusicIsLookedThroughWhenItLoadsAtTheCostOfAReadAndNotAtEachPlay) {
    if (readSoFar("syscr:") < 0) GTEST_SKIP() << "the system does not tell the reads made";
    const Bytes wav = makeWav({SampleFormat::S16, 2, 44100, false, {}}, constant(0.5, 4410));
    const Bytes ogg = makeOgg(44100, 1, constant(0.5, 441, 1));
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"many-chunks.wav", inserted(wav, 12, emptyChunks("junk", 1 << 17), {4})},
        {"long-chain.ogg", chainedOgg(ogg, 1000)},
    };
    constexpr int PLAYS = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeTempFile(c.name, c.bytes);
        const auto size = static_cast<std::int64_t>(c.bytes.size());
        std::int64_t bytes = bytesReadSoFar();
        std::int64_t calls = readSoFar("syscr:");
        auto sound = make<Sound>(path, nullptr, true);
        ASSERT_TRUE(sound->isLoaded()) << sound->loadError();
        EXPECT_LT(bytesReadSoFar() - bytes, 2 * size) << "bytes read to load";
        EXPECT_LT(readSoFar("syscr:") - calls, size / 2048) << "reads made to load";

        bytes = bytesReadSoFar();
        for (int i = 0; i < PLAYS; ++i) ASSERT_TRUE(sound->play());
        EXPECT_LT(bytesReadSoFar() - bytes, size) << "bytes read for " << PLAYS << " plays";
        const std::vector<float> out = pull(441);
        EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.9f) << "the plays are heard";
        mixer.reset();
    }
}

// A music file changed since it loaded is looked at anew when it plays: what the load found in
// it no longer holds.
TEST_F(SoundTest, AMusicFileChangedSinceItLoadedPlaysWhatItNowHolds) {
    const std::string path = writeTempFile(
        "changed.wav", makeWav({SampleFormat::S16, 2, 44100, false, {}}, constant(0.5, 1000)));
    auto sound = make<Sound>(path, nullptr, true);
    ASSERT_TRUE(sound->isLoaded()) << sound->loadError();
    // Another level, its data moved by a chunk in front.
    const Bytes now = makeWav({SampleFormat::F32, 2, 44100, false, {}}, constant(0.25, 1000));
    writeTempFile("changed.wav", inserted(now, 12, emptyChunks("junk", 3), {4}));
    ASSERT_TRUE(sound->play());
    EXPECT_FLOAT_EQ(pull(1)[0], 0.25f);
}

// A music file replaced by another of the same size since it loaded is looked at anew too:
// its size alone does not tell it from the file that was loaded. Rewritten in place, its
// modification time does; put in its place by a rename (as editors and tools save), with the
// time of the file it replaces, its identity does.
TEST_F(SoundTest, AMusicFileReplacedByOneOfTheSameSizePlaysWhatItNowHolds) {
    const Bytes before = makeWav({SampleFormat::S16, 2, 44100, false, {}}, constant(0.5, 1000));
    // Another level, its data moved by a chunk in front, two frames fewer to keep the size.
    const Bytes after =
        inserted(makeWav({SampleFormat::S16, 2, 44100, false, {}}, constant(0.25, 998)), 12,
                 emptyChunks("junk", 1), {4});
    ASSERT_EQ(after.size(), before.size());
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "renamed over it, same time" : "rewritten, later time");
        const std::string path = writeTempFile("replaced.wav", before);
        auto sound = make<Sound>(path, nullptr, true);
        ASSERT_TRUE(sound->isLoaded()) << sound->loadError();
        const auto loaded = std::filesystem::last_write_time(path);
        if (renamed) {
            const std::string replacement = writeTempFile("replacement.wav", after);
            std::filesystem::last_write_time(replacement, loaded);
            std::filesystem::rename(replacement, path);
        } else {
            writeTempFile("replaced.wav", after);
            std::filesystem::last_write_time(path, loaded + std::chrono::seconds(2));
        }
        ASSERT_TRUE(sound->play());
        const std::vector<float> out = pull(998);
        EXPECT_FLOAT_EQ(out.front(), 0.25f);
        EXPECT_FLOAT_EQ(out.back(), 0.25f);
    }
}

// Sounds loaded whole hold no more decoded than their budget together: one it cannot hold is
// decoded as it plays instead, from its file or its compressed bytes, saying why, and is heard
// as well as the others. A sound that goes gives its memory back for the next.
TEST_F(SoundTest, SoundsPastTheBudgetOfDecodedSoundAreDecodedAsTheyPlay) {
    auto& budget = platform::DecodedSoundBudget::instance();
    ASSERT_EQ(budget.held(), 0) << "no sound decoded by another test is left";
    const SoundBudgetOf oneMiB(1 << 20);
    // One second each: 0.34 MiB decoded, so two are held and the third and fourth are not.
    auto second = [](double level) {
        return makeWav({SampleFormat::S16, 2, 44100, false, {}}, constant(level, 44100));
    };
    const std::string overBudget =
        "the sounds held decoded would pass their budget of 1 MiB (0.7 MiB held, this one takes "
        "0.3 MiB); it is decoded as it plays instead";
    const struct {
        double level;
        bool fromFile;
        std::string notice;
    } cases[] = {
        {0.125, false, ""}, {0.25, true, ""}, {0.375, false, overBudget}, {0.5, true, overBudget}};
    std::vector<Ref<Sound>> sounds;
    for (const auto& c : cases) {
        sounds.push_back(c.fromFile ? make<Sound>(writeTempFile(std::to_string(c.level) + ".wav",
                                                                second(c.level)))
                                    : fromBytes(second(c.level)));
    }
    EXPECT_LE(budget.held(), budget.limit());
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        SCOPED_TRACE(cases[i].level);
        EXPECT_EQ(sounds[i]->loadError(), "");
        EXPECT_EQ(sounds[i]->notice(), cases[i].notice);
        EXPECT_NEAR(sounds[i]->get_length(), 1000, 0.05);
        ASSERT_TRUE(sounds[i]->play(500));
        const std::vector<float> out = pull(22050);
        EXPECT_FLOAT_EQ(out.front(), static_cast<float>(cases[i].level));
        EXPECT_FLOAT_EQ(out.back(), static_cast<float>(cases[i].level));
        mixer.reset();
    }
    sounds.front() = nullptr;
    EXPECT_EQ(fromBytes(second(0.75))->notice(), "") << "held where the first was";
}
