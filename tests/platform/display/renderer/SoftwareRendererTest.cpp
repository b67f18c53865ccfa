/*
 * Checks single-threaded SoftwareRenderer output on small targets. A band rectangle and a clip
 * must both limit where pixels are written. Shapes cut by the target's edges must keep their
 * in-frame coverage, and a transparent target must store partial coverage as alpha. A bitmap drawn
 * into itself must read its unchanged pixels, and degenerate or non-finite matrices must draw
 * nothing. The helpers sum alpha as a covered area and build white squares.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/renderer/RenderList.h"
#include "platform/display/renderer/SoftwareRenderer.h"
#include "support/Pixels.h"

using namespace platform;

namespace {

constexpr double kPi = 3.14159265358979323846;

using testsupport::pixelAt;

double alphaArea(const BitmapData& b) {
    double sum = 0;
    for (int y = 0; y < b.get_height(); ++y)
        for (int x = 0; x < b.get_width(); ++x) sum += (pixelAt(b, x, y) >> 24) / 255.0;
    return sum;
}

Ref<Graphics> square(double x, double y, double size) {
    auto g = make<Graphics>();
    g->beginFill(0xFFFFFF);
    g->drawRect(x, y, size, size);
    g->endFill();
    return g;
}

}  // namespace

TEST(SoftwareRendererTest, WritesOnlyInsideTheBandAndTheClip) {
    BitmapData target(8, 8, false, static_cast<int>(0xFF000000u));
    RenderList list;
    RenderState clipped;
    clipped.clipToTarget(Rectangle(0, 0, 6, 8));
    list.addGraphics(square(0, 0, 8), clipped);
    // The band covers rows 2–3 across the full width. With the clip to columns 0–5, that leaves 2
    // * 6 = 12 white pixels.
    SoftwareRenderer().render(list, target, PixelRect{0, 2, 8, 4});
    int white = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = y >= 2 && y < 4 && x < 6;
            EXPECT_EQ(pixelAt(target, x, y), inside ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
            white += inside;
        }
    EXPECT_EQ(white, 12);
}

TEST(SoftwareRendererTest, ShapesCutByTheTargetEdgesKeepTheirCoverage) {
    // A circle centred on the left edge and one on the right edge: half of each is inside.
    BitmapData target(40, 40, true, 0);
    RenderList list;
    auto g = make<Graphics>();
    g->beginFill(0xFFFFFF);
    g->drawCircle(0, 10, 8);
    g->drawCircle(40, 30, 8);
    g->endFill();
    list.addGraphics(g, RenderState());
    SoftwareRenderer().render(list, target);
    // The two inside halves of radius-8 circles add up to one whole circle, π * 64 ≈ 201 pixels,
    // within 1%.
    EXPECT_NEAR(alphaArea(target), kPi * 64, kPi * 64 * 0.01);
    EXPECT_EQ(pixelAt(target, 0, 10) >> 24, 0xFFu);
    EXPECT_EQ(pixelAt(target, 39, 30) >> 24, 0xFFu);
}

TEST(SoftwareRendererTest, TransparentTargetTakesCoverageAsAlpha) {
    BitmapData target(4, 1, true, 0);
    RenderList list;
    // The square spans x 0.5–1.5, so it covers half of pixel 0 and half of pixel 1. Each gets
    // alpha 0x80, and pixel 2 stays clear.
    list.addGraphics(square(0.5, 0, 1), RenderState());
    SoftwareRenderer().render(list, target);
    EXPECT_EQ(pixelAt(target, 0, 0), 0x80FFFFFFu);
    EXPECT_EQ(pixelAt(target, 1, 0), 0x80FFFFFFu);
    EXPECT_EQ(pixelAt(target, 2, 0), 0u);
}

TEST(SoftwareRendererTest, DrawingABitmapIntoItselfReadsTheOriginal) {
    BitmapData b(4, 1, false, static_cast<int>(0xFF000000u));
    b.setPixel32(0, 0, static_cast<int>(0xFFFF0000u));
    Matrix shift;
    shift.translate(1, 0);
    b.draw(b, &shift);
    EXPECT_EQ(pixelAt(b, 1, 0), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(b, 2, 0), 0xFF000000u);  // not smeared along the row
}

TEST(SoftwareRendererTest, DegenerateTransformsDrawNothing) {
    BitmapData source(4, 4, true, -1);
    BitmapData target(4, 4, false, static_cast<int>(0xFF000000u));
    // The matrices are: zero scale, a NaN translation, a scale too small to reach a pixel, and an
    // infinite scale.
    for (const Matrix& m : {Matrix(0, 0, 0, 0, 1, 1), Matrix(1, 0, 0, 1, NAN, 0),
                            Matrix(1e-20, 0, 0, 1e-20, 0, 0), Matrix(INFINITY, 0, 0, 1, 0, 0)})
        target.draw(source, &m);
    EXPECT_EQ(pixelAt(target, 0, 0), 0xFF000000u);
    EXPECT_EQ(pixelAt(target, 3, 3), 0xFF000000u);
}
