#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/display/SimdSpans.h"

using platform::SimdSpans;

namespace {

// A 24-texel source row: eight clear texels (colour but alpha 0), eight half-transparent, eight
// clear again; the target is an opaque gradient.
struct SpanScene {
    std::vector<std::uint32_t> source;
    std::vector<std::uint32_t> target;

    SpanScene() {
        for (int i = 0; i < 24; ++i) {
            const bool clear = i < 8 || i >= 16;
            source.push_back((clear ? 0x00000000u : 0x80000000u) | 0x00C04020u);
            target.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 0x0A0908));
        }
    }

    SimdSpans::Span span(int alpha) {
        return SimdSpans::Span{target.data(), 24, 0, 0, 1 << 16, 0, source.data(), 24,
                               alpha, 256, 256, 256};
    }
};

// Clear texels and spans of alpha 0 leave an opaque target exactly as it was, in every blend;
// the texels in between still blend.
TEST(SimdSpans, ClearTexelsAndClearSpansLeaveTheTargetUntouched) {
    if (!SimdSpans::available()) GTEST_SKIP() << "no AVX2 on this machine";
    for (auto blend : {SimdSpans::Normal, SimdSpans::Add, SimdSpans::Multiply, SimdSpans::Screen}) {
        SpanScene scene;
        const std::vector<std::uint32_t> before = scene.target;
        SimdSpans::draw(scene.span(256), blend);
        for (int i = 0; i < 24; ++i) {
            if (i < 8 || i >= 16) EXPECT_EQ(scene.target[i], before[i]) << "blend " << blend << " pixel " << i;
            else EXPECT_NE(scene.target[i], before[i]) << "blend " << blend << " pixel " << i;
        }

        SpanScene faded;
        SimdSpans::draw(faded.span(0), blend);
        EXPECT_EQ(faded.target, before) << "blend " << blend;
    }
}

// Opaque texels drawn untinted and unfaded come out exactly as they are: whole blocks of eight
// (copied) and the span's last pixels (blended) alike.
TEST(SimdSpans, OpaqueTexelsDrawnPlainReplaceTheTarget) {
    if (!SimdSpans::available()) GTEST_SKIP() << "no AVX2 on this machine";
    std::vector<std::uint32_t> source, target(13, 0xFF102030u);
    for (int i = 0; i < 13; ++i) source.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 0x111111));
    const SimdSpans::Span span{target.data(), 13, 0, 0, 1 << 16, 0, source.data(), 13, 256, 256, 256, 256};
    SimdSpans::draw(span, SimdSpans::Normal);
    EXPECT_EQ(target, source);
}

}  // namespace
