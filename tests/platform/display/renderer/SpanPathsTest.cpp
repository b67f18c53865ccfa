// Every vector path of the quad rasteriser draws exactly what the scalar loops draw: AVX2 and
// AVX-512, gathers and contiguous loads (forward, reversed and spread), across sizes, offsets,
// tails of every length, colour transforms, blends, smoothing and band clipping. The whole target
// is compared, so a write outside the span shows too.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/display/renderer/QuadRasterizer.h"
#include "platform/display/renderer/SimdSpans.h"

using platform::BlendMode;
using platform::ColorMod;
using platform::Matrix;
using platform::PixelRect;
using platform::QuadRasterizer;
using platform::RasterTarget;
using platform::SimdSpans;
using platform::TexturedQuad;

namespace {

constexpr int SOURCE_STRIDE = 56, SOURCE_ROWS = 48;
constexpr int TARGET_W = 112, TARGET_H = 72;

struct Path {
    SimdSpans::Level level;
    bool contiguous, vectorSetUp;
    const char* name;
};

constexpr Path VECTOR_PATHS[] = {
    {SimdSpans::Avx2, false, false, "AVX2 gathers, scalar row set-up"},
    {SimdSpans::Avx2, false, true, "AVX2 gathers"},
    {SimdSpans::Avx2, true, true, "AVX2 contiguous"},
    {SimdSpans::Avx512, false, true, "AVX-512 gathers"},
    {SimdSpans::Avx512, true, true, "AVX-512 contiguous"},
};

struct NamedColor {
    const char* name;
    ColorMod mod;
};

ColorMod colorMod(ColorMod::Kind kind, int am, int rm = 256, int gm = 256, int bm = 256,
                  int offset = 0) {
    ColorMod m;
    m.kind = kind;
    m.am = am, m.rm = rm, m.gm = gm, m.bm = bm;
    m.ro = m.go = m.bo = offset;
    return m;
}

const std::vector<NamedColor>& colors() {
    static const std::vector<NamedColor> list = {
        {"plain", colorMod(ColorMod::AlphaOnly, 256)},
        {"half alpha", colorMod(ColorMod::AlphaOnly, 128)},
        {"alpha 0", colorMod(ColorMod::AlphaOnly, 0)},
        {"tint", colorMod(ColorMod::Tint, 200, 256, 90, 17)},
        {"offsets", colorMod(ColorMod::Full, 230, 256, 256, 128, 40)},
    };
    return list;
}

constexpr BlendMode BLENDS[] = {BlendMode::NORMAL, BlendMode::ADD, BlendMode::MULTIPLY,
                                BlendMode::SCREEN, BlendMode::DIFFERENCE};

// A seeded source mixing clear, opaque and part-transparent texels (runs of each, so whole
// vector blocks of clear and of opaque texels occur), and a seeded opaque target.
struct BlendPathScene {
    std::vector<std::uint32_t> source, target;

    BlendPathScene() {
        std::mt19937 random(2207);
        for (int i = 0; i < SOURCE_STRIDE * SOURCE_ROWS; ++i) {
            const int run = (i / 11) % 3;  // clear, opaque, then mixed
            const std::uint32_t alpha = run == 0 ? 0 : run == 1 ? 255 : random() % 256;
            source.push_back(alpha << 24 | (random() & 0xFFFFFF));
        }
        for (int i = 0; i < TARGET_W * TARGET_H; ++i)
            target.push_back(0xFF000000u | (random() & 0xFFFFFF));
    }
};

struct Draw {
    int width, height;
    Matrix toTarget;
    ColorMod color;
    BlendMode blend;
    bool smooth;
    PixelRect clip;
};

std::vector<std::uint32_t> render(const BlendPathScene& scene, const Draw& d) {
    std::vector<std::uint32_t> target = scene.target;
    TexturedQuad quad;
    quad.pixels = scene.source.data() + 3 * SOURCE_STRIDE + 5;  // a rectangle inside the bitmap
    quad.stride = SOURCE_STRIDE;
    quad.width = d.width;
    quad.height = d.height;
    quad.toTarget = d.toTarget;
    quad.color = d.color;
    quad.blend = d.blend;
    quad.smooth = d.smooth;
    QuadRasterizer::draw(quad, RasterTarget{target.data(), TARGET_W, true, d.clip});
    return target;
}

std::string describe(const Draw& d, const char* color) {
    const Matrix& m = d.toTarget;
    return std::to_string(d.width) + "x" + std::to_string(d.height) + " matrix (" +
           std::to_string(m.a) + " " + std::to_string(m.b) + " " + std::to_string(m.c) + " " +
           std::to_string(m.d) + " " + std::to_string(m.tx) + " " + std::to_string(m.ty) +
           ") colour " + color + " blend " + std::to_string(static_cast<int>(d.blend)) +
           (d.smooth ? " smooth" : "") + " clip " + std::to_string(d.clip.x0) + "," +
           std::to_string(d.clip.y0) + "-" + std::to_string(d.clip.x1) + "," +
           std::to_string(d.clip.y1);
}

class SpanPaths : public ::testing::Test {
protected:
    void TearDown() override { SimdSpans::reset(); }

    // Draws `d` on the scalar path and on each vector path the CPU has; all must agree.
    void expectSameOnEveryPath(const Draw& d, const char* color) {
        SimdSpans::force(SimdSpans::Scalar);
        const std::vector<std::uint32_t> expected = render(scene, d);
        for (const Path& path : VECTOR_PATHS) {
            if (path.level > SimdSpans::supported()) continue;
            SimdSpans::force(path.level, path.contiguous, path.vectorSetUp);
            ASSERT_EQ(SimdSpans::level(), path.level);
            const std::vector<std::uint32_t> got = render(scene, d);
            if (got != expected) {
                int first = 0;
                while (got[first] == expected[first]) ++first;
                ADD_FAILURE() << path.name << " differs at pixel (" << first % TARGET_W << ", "
                              << first / TARGET_W << "): " << std::hex << got[first]
                              << " instead of " << expected[first] << std::dec << " drawing "
                              << describe(d, color);
                return;
            }
        }
    }

    BlendPathScene scene;
};

const PixelRect WHOLE{0, 0, TARGET_W, TARGET_H};
// A band of rows with its left edge inside the quads and its right edge past them.
const PixelRect BAND{9, 4, 100, 6};

// Rows of every length from 0 to past two AVX-512 steps, drawn 1:1, mirrored and magnified
// (contiguous loads forward, backward and spread, or gathers), at whole and half-pixel offsets,
// clipped or not.
TEST_F(SpanPaths, TailsOfEveryLengthMatchTheScalarLoops) {
    if (SimdSpans::supported() == SimdSpans::Scalar)
        GTEST_SKIP() << "no vector unit on this machine";
    for (int width = 0; width <= 35; ++width) {
        const Matrix transforms[] = {
            Matrix(1, 0, 0, 1, 7, 3),             // 1:1 at whole pixels
            Matrix(1, 0, 0, 1, 11.5, 2.25),       // 1:1 between pixels
            Matrix(-1, 0, 0, 1, 7.0 + width, 3),  // mirrored
            Matrix(2.109, 0, 0, 1, 3.3, 3),       // magnified, as on a full screen
            Matrix(1.0001, 0, 0, 1, 5, 3),        // magnified a hair: sixteen texels a block
            Matrix(-1.37, 0, 0, 1, 4 + 1.37 * width, 3.5),  // magnified and mirrored
        };
        for (const Matrix& m : transforms)
            for (const NamedColor& color : colors())
                for (BlendMode blend : BLENDS)
                    for (const PixelRect& clip : {WHOLE, BAND})
                        expectSameOnEveryPath(Draw{width, 3, m, color.mod, blend, false, clip},
                                              color.name);
    }
}

// Scaled, turned and sheared quads (gathers) beside 1:1 ones, with and without smoothing, whole
// and cut by a band at both sides.
TEST_F(SpanPaths, EveryTransformMatchesTheScalarLoops) {
    if (SimdSpans::supported() == SimdSpans::Scalar)
        GTEST_SKIP() << "no vector unit on this machine";
    const double c = 0.8660254037844386, s = 0.5;
    const Matrix transforms[] = {
        Matrix(1, 0, 0, 1, 20, 10),
        Matrix(1, 0, 0, 1, 20.75, 10.5),
        Matrix(1, 0, 0, -1, 30, 40),
        Matrix(2, 0, 0, 2, 4, 1),
        Matrix(0.5, 0, 0, 0.75, 40.3, 20.1),
        Matrix(c, s, -s, c, 45, 2),
        Matrix(1.3 * c, -1.3 * s, 1.3 * s, 1.3 * c, 20, 30),
        Matrix(1, 0.2, 0.4, 1, 10, 5),
    };
    const PixelRect clips[] = {WHOLE, PixelRect{23, 14, 61, 31}};
    for (const Matrix& m : transforms)
        for (const NamedColor& color : colors())
            for (BlendMode blend : BLENDS)
                for (bool smooth : {false, true})
                    for (const PixelRect& clip : clips)
                        expectSameOnEveryPath(Draw{37, 29, m, color.mod, blend, smooth, clip},
                                              color.name);
}

// A forced level is capped at what the CPU runs, and reset() returns to the widest one.
TEST_F(SpanPaths, ForcingALevelIsCappedAndUndone) {
    SimdSpans::force(SimdSpans::Avx512, false);
    EXPECT_EQ(SimdSpans::level(), SimdSpans::supported());
    EXPECT_FALSE(SimdSpans::contiguousLoads());
    SimdSpans::force(SimdSpans::Scalar);
    EXPECT_FALSE(SimdSpans::available());
    EXPECT_FALSE(SimdSpans::vectorRowSetUp());
    SimdSpans::reset();
    EXPECT_EQ(SimdSpans::level(), SimdSpans::supported());
    EXPECT_TRUE(SimdSpans::contiguousLoads());
    EXPECT_EQ(SimdSpans::vectorRowSetUp(), SimdSpans::supported() != SimdSpans::Scalar);
}

}  // namespace
