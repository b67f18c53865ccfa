#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/display/renderer/SimdSpans.h"

using platform::SimdSpans;

namespace {

// Every vector path this CPU runs: AVX2 and AVX-512, each with gathers and with contiguous loads.
struct VectorPath {
    SimdSpans::Level level;
    bool contiguous;
};

std::vector<VectorPath> vectorPaths() {
    std::vector<VectorPath> paths;
    for (auto level : {SimdSpans::Avx2, SimdSpans::Avx512})
        if (level <= SimdSpans::supported())
            for (bool contiguous : {false, true}) paths.push_back({level, contiguous});
    return paths;
}

class SimdSpansPaths : public ::testing::Test {
protected:
    void TearDown() override { SimdSpans::reset(); }
};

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
        return SimdSpans::Span{target.data(), 24, 0,     0,   1 << 16, 0,
                               source.data(), 24, alpha, 256, 256,     256};
    }
};

// Clear texels and spans of alpha 0 leave an opaque target exactly as it was, in every blend;
// the texels in between still blend.
TEST_F(SimdSpansPaths, ClearTexelsAndClearSpansLeaveTheTargetUntouched) {
    if (!SimdSpans::available()) GTEST_SKIP() << "no AVX2 on this machine";
    for (const VectorPath& path : vectorPaths())
        for (auto blend :
             {SimdSpans::Normal, SimdSpans::Add, SimdSpans::Multiply, SimdSpans::Screen}) {
            SimdSpans::force(path.level, path.contiguous);
            SpanScene scene;
            const std::vector<std::uint32_t> before = scene.target;
            SimdSpans::draw(scene.span(256), blend);
            for (int i = 0; i < 24; ++i) {
                if (i < 8 || i >= 16)
                    EXPECT_EQ(scene.target[i], before[i])
                        << "blend " << blend << " pixel " << i << " level " << path.level;
                else EXPECT_NE(scene.target[i], before[i]) << "blend " << blend << " pixel " << i;
            }

            SpanScene faded;
            SimdSpans::draw(faded.span(0), blend);
            EXPECT_EQ(faded.target, before) << "blend " << blend;
        }
}

// Opaque texels drawn untinted and unfaded come out exactly as they are: whole vector blocks
// (copied) and the span's last pixels (blended) alike.
TEST_F(SimdSpansPaths, OpaqueTexelsDrawnPlainReplaceTheTarget) {
    if (!SimdSpans::available()) GTEST_SKIP() << "no AVX2 on this machine";
    for (const VectorPath& path : vectorPaths()) {
        SimdSpans::force(path.level, path.contiguous);
        std::vector<std::uint32_t> source, target(21, 0xFF102030u);
        for (int i = 0; i < 21; ++i)
            source.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 0x0B0B0B));
        const SimdSpans::Span span{target.data(), 21, 0,   0,   1 << 16, 0,
                                   source.data(), 21, 256, 256, 256,     256};
        SimdSpans::draw(span, SimdSpans::Normal);
        EXPECT_EQ(target, source) << "level " << path.level << " contiguous " << path.contiguous;
    }
}

}  // namespace
