// The mixer's output stage: bit-identical below its threshold, never at full scale however many
// loud voices sum up, and never steeper from one sample to the next than the plain sum.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "platform/media/Mixer.h"
#include "platform/media/PcmBuffer.h"
#include "platform/media/PcmSource.h"
#include "platform/media/SoftLimiter.h"

using platform::Mixer;
using platform::PcmBuffer;
using platform::PcmSource;
using platform::SoftLimiter;

namespace {

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(SoftLimiterTest, PassesQuietSamplesBitForBitAndBendsLoudOnesBelowFullScale) {
    const float threshold = SoftLimiter::THRESHOLD;
    for (float quiet : {0.0f, -0.0f, 1e-30f, 0.25f, -0.5f, 0.7f, threshold, -threshold,
                        std::nextafter(threshold, 0.0f)})
        EXPECT_TRUE(sameBits(SoftLimiter::apply(quiet), quiet)) << quiet;
    const float inf = std::numeric_limits<float>::infinity();
    float previous = threshold;
    for (float loud :
         {std::nextafter(threshold, 1.0f), 0.95f, 1.0f, 1.5f, 4.0f, 64.0f, 1e9f, 3e38f, inf}) {
        SCOPED_TRACE(loud);
        const float out = SoftLimiter::apply(loud);
        EXPECT_GE(out, previous);  // still rising with the input
        EXPECT_LT(out, 1.0f);
        EXPECT_LE(out, loud);
        EXPECT_TRUE(sameBits(SoftLimiter::apply(-loud), -out));
        previous = out;
    }
    EXPECT_LT(SoftLimiter::apply(64.0f),
              SoftLimiter::apply(1e9f));  // a real curve, not a clip at 64
    EXPECT_EQ(SoftLimiter::apply(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

// 64 voices of seeded full-scale noise, first all pushing the same way, then at random: the
// mixer's output against the plain sum of the same samples.
TEST(SoftLimiterTest, SixtyFourLoudVoicesStayInsideFullScaleWithoutSteeperSteps) {
    constexpr int voices = 64, frames = 4096, together = 256;
    Mixer& mixer = Mixer::instance();
    mixer.reset();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<float> sum(frames * 2, 0.0f);
    for (int v = 0; v < voices; ++v) {
        std::vector<float> samples(frames * 2);
        for (int i = 0; i < frames * 2; ++i) samples[i] = i < together * 2 ? 1.0f : sample(random);
        // Voices are summed in the order they started, as here.
        for (int i = 0; i < frames * 2; ++i) sum[i] += samples[i];
        ASSERT_TRUE(mixer.start(
            std::make_unique<PcmSource>(std::make_shared<const PcmBuffer>(std::move(samples))), 0,
            0, 1.0, 0.0, nullptr));
    }
    std::vector<float> out(frames * 2);
    mixer.mix(out.data(), frames);
    mixer.reset();

    int quiet = 0;
    for (int i = 0; i < frames * 2; ++i) {
        ASSERT_LT(std::fabs(out[i]), 1.0f) << "sample " << i << " of a sum of " << sum[i];
        if (std::fabs(sum[i]) <= SoftLimiter::THRESHOLD) {
            ++quiet;
            EXPECT_TRUE(sameBits(out[i], sum[i])) << "sample " << i;
        }
        if (i >= 2) {  // the previous sample of the same channel
            EXPECT_LE(std::fabs(out[i] - out[i - 2]), std::fabs(sum[i] - sum[i - 2]))
                << "sample " << i;
        }
    }
    EXPECT_GT(quiet, 50);      // the mix crosses the threshold often enough to see both sides
    EXPECT_GT(out[0], 0.99f);  // 64 voices at full scale come out just below it
}
