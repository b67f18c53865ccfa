/*
 * Tests the shared Mixer singleton, which mixes voices from PCM sources into interleaved stereo
 * floats. Each voice is shaped by volume and pan, the voices are summed, and the sum is passed
 * through the soft limiter. Voices can loop, be stopped, or be moved by a driven clock. Completion
 * handlers and posted tasks run only when the main thread calls dispatchCompletions, and a handler
 * may start new voices. The fixture resets the one mixer before and after each test so voices
 * never carry over. The last test mixes on a second thread while the main thread starts, stops and
 * queries voices.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/media/Mixer.h"
#include "platform/media/PcmBuffer.h"
#include "platform/media/PcmSource.h"
#include "platform/media/SoftLimiter.h"

using platform::Mixer;
using platform::PcmBuffer;
using platform::PcmSource;

namespace {

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override { mixer.reset(); }
    void TearDown() override { mixer.reset(); }

    // A source of `frames` frames holding `left` and `right` throughout.
    static std::unique_ptr<PcmSource> level(float left, float right, int frames) {
        std::vector<float> samples;
        // Each frame appends one left and one right sample, interleaved.
        for (int i = 0; i < frames; ++i) samples.insert(samples.end(), {left, right});
        return std::make_unique<PcmSource>(std::make_shared<const PcmBuffer>(std::move(samples)));
    }

    std::vector<float> pull(int frames) {
        // Prefilling with 99 exposes any sample that mix leaves unwritten, since finished or
        // absent voices are expected to read as 0.
        std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.0f);
        mixer.mix(out.data(), frames);
        return out;
    }

    Mixer& mixer = Mixer::instance();
};

}  // namespace

TEST_F(MixerTest, VolumeAndPanShapeEachSide) {
    struct Case {
        double volume, pan;
        float left, right;
    };
    // The expected values fit the pan scaling only the opposite side: volume 0.8, pan -0.25 gives
    // 0.5×0.8 = 0.4 left and 0.4×0.75 = 0.3 right. Pan 7 acts like 1, and a negative volume is
    // silent.
    const Case cases[] = {
        {1.0, 0.0, 0.5f, 0.5f}, {0.5, 0.0, 0.25f, 0.25f}, {1.0, -1.0, 0.5f, 0.0f},
        {1.0, 1.0, 0.0f, 0.5f}, {1.0, 0.5, 0.25f, 0.5f},  {0.8, -0.25, 0.4f, 0.3f},
        {1.0, 7.0, 0.0f, 0.5f}, {-3.0, 0.0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Without this reset, every earlier case's voice would add into the output.
        mixer.reset();
        mixer.start(level(0.5f, 0.5f, 64), 0, 0, c.volume, c.pan, nullptr);
        auto out = pull(4);
        EXPECT_FLOAT_EQ(out[0], c.left) << c.volume << " " << c.pan;
        EXPECT_FLOAT_EQ(out[1], c.right) << c.volume << " " << c.pan;
    }
}

TEST_F(MixerTest, ChannelsAreSummedThenLimited) {
    mixer.start(level(0.4f, -0.8f, 8), 0, 0, 1, 0, nullptr);
    mixer.start(level(0.3f, -0.6f, 4), 0, 0, 1, 0, nullptr);
    mixer.start(level(0.0f, 0.0f, 8), 0, 0, 1, 0, nullptr);
    // For frames 0..3 the sums are 0.7 and -1.4. Only -1.4 lies past the limiter's threshold, so
    // 0.7 must come through unchanged.
    auto out = pull(10);
    EXPECT_FLOAT_EQ(out[0], 0.7f);
    EXPECT_EQ(out[1], platform::SoftLimiter::apply(-1.4f));  // bent toward -1
    EXPECT_GT(out[1], -1.0f);
    EXPECT_FLOAT_EQ(out[2 * 4], 0.4f);  // the shorter one has ended
    EXPECT_FLOAT_EQ(out[2 * 4 + 1], -0.8f);
    EXPECT_FLOAT_EQ(out[2 * 8], 0.0f);  // silence after both
    // Voices that ran out are gone after mixing alone, with no dispatch.
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(MixerTest, LoopsReplayFromTheStartOffsetAndPositionsStayWithinAPass) {
    std::vector<float> ramp;
    for (int i = 0; i < 10; ++i) ramp.insert(ramp.end(), {float(i), 0.0f});
    auto buffer = std::make_shared<const PcmBuffer>(std::move(ramp));
    int completions = 0;
    // Start offset 6, loop count 2 and volume 0.1 (undone by ×10 below) give three passes of
    // frames 6..9, 12 frames in all.
    auto voice =
        mixer.start(std::make_unique<PcmSource>(buffer), 6, 2, 0.1, 0, [&] { ++completions; });
    auto out = pull(5);
    // Pass 1 plays frames 6..9, then the second pass starts again at 6.
    std::vector<float> left;
    for (int i = 0; i < 5; ++i) left.push_back(out[2 * i] * 10);
    EXPECT_NEAR(left[0], 6, 1e-5);
    EXPECT_NEAR(left[3], 9, 1e-5);
    EXPECT_NEAR(left[4], 6, 1e-5);
    // Five frames played 6, 7, 8, 9, 6, so the next frame is 7.
    EXPECT_EQ(mixer.status(voice).frame, 7);
    pull(7);  // the rest of pass 2 and all of pass 3
    EXPECT_TRUE(mixer.status(voice).finished);
    // A finished voice reports the buffer's end, 10, not the start offset.
    EXPECT_EQ(mixer.status(voice).frame, 10);
    EXPECT_EQ(completions, 0);  // ends are delivered by the main thread only
    mixer.dispatchCompletions();
    EXPECT_EQ(completions, 1);
    // A second dispatch must not deliver the same completion again.
    mixer.dispatchCompletions();
    EXPECT_EQ(completions, 1);
}

TEST_F(MixerTest, TheDrivenClockMovesPositionsAndCarriesFractions) {
    int completions = 0;
    auto voice = mixer.start(level(0.1f, 0.1f, 44100), 0, 0, 1, 0, [&] { ++completions; });
    // 30 × 1000/61 ms is about 491.8 ms, which at 44.1 frames per ms is 21688.5 frames. The half
    // frame is kept, not dropped.
    for (int frame = 0; frame < 30; ++frame) mixer.advance(1000.0 / 61);
    // 30 frames of 1000/61 ms are 21688.5 mixer frames.
    EXPECT_EQ(mixer.status(voice).frame, 21688);
    // A negative step leaves positions where they are.
    mixer.advance(-5);
    EXPECT_EQ(mixer.status(voice).frame, 21688);
    // 61 steps of 1000/61 ms make exactly one second, 44100 frames, which is the source's full
    // length.
    for (int frame = 0; frame < 31; ++frame) mixer.advance(1000.0 / 61);
    mixer.dispatchCompletions();
    EXPECT_EQ(completions, 1);
}

TEST_F(MixerTest, StoppedVoicesFallSilentWithoutCompleting) {
    int completions = 0;
    auto voice = mixer.start(level(0.5f, 0.5f, 100), 0, 0, 1, 0, [&] { ++completions; });
    pull(10);
    EXPECT_FLOAT_EQ(mixer.status(voice).peakLeft, 0.5f);
    mixer.stop(voice);
    auto out = pull(10);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    auto status = mixer.status(voice);
    // Stopping freezes the position at 10 and clears the peak.
    EXPECT_EQ(status.frame, 10);
    EXPECT_EQ(status.peakLeft, 0.0f);
    mixer.dispatchCompletions();
    EXPECT_EQ(completions, 0);
}

TEST_F(MixerTest, AStartPastTheEndCompletesAtOnceEvenWhenLooped) {
    int completions = 0;
    // A start 50 frames into a 10-frame buffer, even with the largest int loop count, plays
    // nothing and completes once.
    mixer.start(level(0.5f, 0.5f, 10), 50, 2147483647, 1, 0, [&] { ++completions; });
    auto out = pull(4);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    mixer.dispatchCompletions();
    EXPECT_EQ(completions, 1);
}

TEST_F(MixerTest, ManyVoicesPlayAtOnceUpToTheLimit) {
    for (int i = 0; i < 90; ++i)
        ASSERT_TRUE(mixer.start(level(0.001f, 0.001f, 1000), 0, 0, 1, 0, nullptr));
    auto out = pull(2);
    // 90 voices × 0.001 sum to 0.09.
    EXPECT_NEAR(out[0], 0.09f, 1e-5);
    for (int i = 90; i < Mixer::MAX_VOICES; ++i)
        mixer.start(level(0, 0, 1000), 0, 0, 1, 0, nullptr);
    // With MAX_VOICES active, the next start returns a false handle.
    EXPECT_FALSE(mixer.start(level(0, 0, 1000), 0, 0, 1, 0, nullptr));
}

TEST_F(MixerTest, PostedTasksRunAfterCompletionsAndHandlersMayStartVoices) {
    std::vector<std::string> order;
    mixer.start(level(0, 0, 1), 0, 0, 1, 0, [&] {
        order.push_back("complete");
        mixer.start(level(0.2f, 0.2f, 5), 0, 0, 1, 0, nullptr);
        mixer.post([&] { order.push_back("posted later"); });
    });
    mixer.post([&] {
        order.push_back("posted");
        mixer.post([&] { order.push_back("next round"); });
    });
    pull(2);
    mixer.dispatchCompletions();
    // A task posted by a handler joins this round; one posted by a task waits for the next.
    EXPECT_EQ(order, (std::vector<std::string>{"complete", "posted", "posted later"}));
    // The voice the handler started plays on the very next mix.
    EXPECT_FLOAT_EQ(pull(1)[0], 0.2f);
    mixer.dispatchCompletions();
    EXPECT_EQ(order.back(), "next round");
}

TEST_F(MixerTest, TheDeviceCallbackFillsFloatStereoBytes) {
    mixer.start(level(0.25f, -0.5f, 100), 0, 0, 1, 0, nullptr);
    std::vector<float> device(2 * 16);
    // 16 stereo frames of floats make 128 bytes. The last frame sits at indices 30 and 31.
    Mixer::audioCallback(nullptr, reinterpret_cast<unsigned char*>(device.data()),
                         static_cast<int>(device.size() * sizeof(float)));
    EXPECT_FLOAT_EQ(device[30], 0.25f);
    EXPECT_FLOAT_EQ(device[31], -0.5f);
}

TEST_F(MixerTest, AnAudioThreadMixesWhileTheMainThreadStartsStopsAndQueries) {
    std::atomic<bool> done{false};
    std::thread device([&] {
        std::vector<float> out(2 * 256);
        while (!done) mixer.mix(out.data(), 256);
    });
    int completed = 0, stopped = 0;
    const int started = 200;
    for (int i = 0; i < started; ++i) {
        auto voice =
            mixer.start(level(0.01f, 0.01f, 300 + i), 0, i % 3, 1, 0, [&] { ++completed; });
        ASSERT_TRUE(voice);
        mixer.setTransform(voice, 0.5, 0.1);
        (void)mixer.status(voice);
        // A voice already finished is not stopped, so each voice counts once, as a completion or
        // as a stop.
        if (i % 4 == 0 && !mixer.status(voice).finished) {
            mixer.stop(voice);
            ++stopped;
        }
        mixer.dispatchCompletions();
    }
    while (mixer.voiceCount() > 0) std::this_thread::yield();
    done = true;
    device.join();
    // Delivers completions queued after the loop's last dispatch.
    mixer.dispatchCompletions();
    EXPECT_EQ(completed + stopped, started);
}
