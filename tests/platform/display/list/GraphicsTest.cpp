/*
 * Renders recorded vector drawing commands with the software renderer into small opaque black
 * bitmaps, then checks single pixels, sums of red coverage and the recorded commands. The
 * GraphicsCanvas fixture owns one Graphics and a 24 × 24 canvas. render() wraps the drawing in a
 * RenderList with an optional transform, so a test can draw, render, clear, refill the canvas and
 * draw again. The free tests that follow inspect the command list, bounds and hit testing. They
 * also check that non-finite input is dropped while huge finite input is drawn clipped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/renderer/RenderList.h"
#include "platform/display/renderer/SoftwareRenderer.h"
#include "support/Pixels.h"

using namespace platform;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Renders graphics onto an opaque black canvas and reads it back.
class GraphicsCanvas : public ::testing::Test {
protected:
    Ref<Graphics> g = make<Graphics>();
    // The canvas has no transparency and starts opaque black, so any red comes from the drawing
    // alone and redArea can read red / 255 as coverage.
    BitmapData canvas{24, 24, false, static_cast<int>(0xFF000000u)};

    // Each call builds a new RenderList and draws onto the existing canvas without clearing it,
    // which is why tests refill the canvas before a second render.
    void render(const RenderState& state = RenderState()) {
        RenderList list;
        list.addGraphics(g, state);
        SoftwareRenderer().render(list, canvas);
    }
    std::uint32_t at(int x, int y) const { return testsupport::pixelAt(canvas, x, y); }
    int red(int x, int y) const { return testsupport::redOf(at(x, y)); }
    // Sum of red coverage over the canvas, in pixels.
    double redArea() const {
        // A 4 × 5 rectangle in full red adds 20 pixels at 255 each, giving exactly 20.
        double sum = 0;
        for (int y = 0; y < canvas.get_height(); ++y)
            for (int x = 0; x < canvas.get_width(); ++x) sum += red(x, y) / 255.0;
        return sum;
    }
};

}  // namespace

TEST_F(GraphicsCanvas, PixelAlignedRectangleIsExact) {
    g->beginFill(0xFF0000);
    g->drawRect(2, 3, 4, 5);
    g->endFill();
    render();
    // The rectangle spans x 2..6 and y 3..8, so pixels 2..5 by 3..7 are inside, while the
    // neighbours at x 1, x 6 and y 8 stay black.
    EXPECT_EQ(at(2, 3), 0xFFFF0000u);
    EXPECT_EQ(at(5, 7), 0xFFFF0000u);
    EXPECT_EQ(at(1, 3), 0xFF000000u);
    EXPECT_EQ(at(6, 3), 0xFF000000u);
    EXPECT_EQ(at(2, 8), 0xFF000000u);
    EXPECT_NEAR(redArea(), 20, 1e-9);
}

TEST_F(GraphicsCanvas, EdgesAreAntiAliasedByArea) {
    g->beginFill(0xFF0000, 1);
    g->drawRect(2.5, 2, 2, 1.25);
    g->endFill();
    render();
    // The rectangle covers x 2.5..4.5 and y 2..3.25. Columns 2 and 4 are each half covered (255 ×
    // 0.5 ≈ 128), row 3 only a quarter (≈ 64), and the total area is 2 × 1.25 = 2.5.
    EXPECT_NEAR(red(2, 2), 128, 1);  // half covered
    EXPECT_EQ(red(3, 2), 255);
    EXPECT_NEAR(red(4, 2), 128, 1);
    EXPECT_NEAR(red(3, 3), 64, 1);  // a quarter of the row below
    EXPECT_NEAR(redArea(), 2.5, 0.02);
}

TEST_F(GraphicsCanvas, CircleAndEllipseCoverTheirArea) {
    g->beginFill(0xFF0000);
    g->drawCircle(12, 12, 8);
    g->endFill();
    render();
    // Radius 8 gives π × 64 ≈ 201 pixels, checked to within 1%.
    EXPECT_NEAR(redArea(), kPi * 64, kPi * 64 * 0.01);
    EXPECT_EQ(red(12, 12), 255);
    EXPECT_EQ(red(3, 3), 0);
    EXPECT_EQ(red(12, 3), 0);  // just outside the top (centre row 3.5 is 8.5 away)
    // clear() drops the commands but not the pixels, so the canvas is painted black again before
    // the ellipse is drawn.
    g->clear();
    canvas.fillRect(canvas.get_rect(), static_cast<int>(0xFF000000u));
    g->beginFill(0xFF0000);
    g->drawEllipse(2, 8, 20, 6);
    render();  // an open fill is drawn as if ended
    // The ellipse box is 20 × 6, so its semi-axes are 10 and 3 and its area is π × 30 ≈ 94.
    EXPECT_NEAR(redArea(), kPi * 10 * 3, kPi * 30 * 0.01);
}

TEST_F(GraphicsCanvas, RoundRectLeavesCornersOpen) {
    g->beginFill(0xFF0000);
    // An ellipse width of 10 gives corners of radius 5. Each corner cuts 25 − π × 25 / 4 from its
    // square, so the four together remove 100 − 25π from the square's 400.
    g->drawRoundRect(2, 2, 20, 20, 10);
    g->endFill();
    render();
    EXPECT_EQ(red(2, 2), 0);
    EXPECT_EQ(red(21, 21), 0);
    EXPECT_EQ(red(12, 2), 255);
    EXPECT_EQ(red(2, 12), 255);
    EXPECT_NEAR(redArea(), 400 - (100 - kPi * 25), 2);
}

TEST_F(GraphicsCanvas, LinesKeepTheirThicknessUnderScaling) {
    g->lineStyle(2, 0xFF0000, 1, false, {}, CapsStyle::NONE);
    g->moveTo(1, 3);
    g->lineTo(5, 3);
    RenderState state;
    state.matrix.scale(2, 2);  // the path doubles, the line width does not
    render(state);
    // Scaled, the path runs from (2, 6) to (10, 6). The unscaled width 2 puts it on y 5..7, so
    // rows 5 and 6 are full and rows 4 and 7 empty, for an area of 8 × 2 = 16.
    EXPECT_EQ(red(4, 5), 255);
    EXPECT_EQ(red(4, 6), 255);
    EXPECT_EQ(red(4, 4), 0);
    EXPECT_EQ(red(4, 7), 0);
    EXPECT_EQ(red(1, 6), 0);   // no cap before x = 2
    EXPECT_EQ(red(10, 6), 0);  // nor after x = 10
    EXPECT_NEAR(redArea(), 16, 0.05);
}

TEST_F(GraphicsCanvas, CapsAndRectangleOutline) {
    g->lineStyle(2, 0xFF0000, 1, false, {}, CapsStyle::SQUARE);
    g->moveTo(4, 4);
    g->lineTo(8, 4);
    render();
    EXPECT_NEAR(redArea(), 12, 0.05);  // (4 + 2 * 1) x 2
    g->clear();
    canvas.fillRect(canvas.get_rect(), static_cast<int>(0xFF000000u));
    g->lineStyle(1, 0xFF0000);
    g->drawRect(4.5, 4.5, 10, 10);  // a one-pixel outline on pixel centres
    render();
    // The one-pixel stroke centred on 4.5 and 14.5 covers pixels 4 and 14 on each side, so (4, 4)
    // and (14, 9) lie on it and (9, 9) lies inside. The ring covers 11 × 11 − 9 × 9 = 40 pixels.
    EXPECT_EQ(red(4, 4), 255);
    EXPECT_EQ(red(14, 9), 255);
    EXPECT_EQ(red(9, 9), 0);
    EXPECT_NEAR(redArea(), 40, 0.6);
}

TEST_F(GraphicsCanvas, CurveStaysBetweenItsEnds) {
    g->lineStyle(1, 0xFF0000);
    g->moveTo(2, 20);
    g->curveTo(12, 0, 22, 20);  // apex at y = 10
    render();
    // A one-pixel line through the apex at y 10 can straddle rows 9 and 10, so the two are summed.
    // Rows 5 and 15 at x 12 are well clear of the curve.
    EXPECT_GT(red(12, 9) + red(12, 10), 200);
    EXPECT_EQ(red(12, 5), 0);
    EXPECT_EQ(red(12, 15), 0);
}

TEST_F(GraphicsCanvas, LinearGradientRunsAcrossTheBox) {
    Matrix box;
    // The box is 20 wide and starts at x 2, so the ramp runs from 2 to 22 and pixels outside it
    // take the end colours.
    box.createGradientBox(20, 4, 0, 2, 0);
    g->beginGradientFill(GradientType::LINEAR, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, &box);
    g->drawRect(0, 0, 24, 4);
    g->endFill();
    render();
    EXPECT_EQ(at(0, 1), 0xFFFF0000u);   // padded before the box
    EXPECT_EQ(at(23, 1), 0xFF0000FFu);  // and after it
    const unsigned mid = at(12, 1);     // centre 12.5 is 52.5% of the way
    // Pixel 12's centre lies (12.5 − 2) / 20 = 52.5% along the ramp. That gives red 255 × 0.475 ≈
    // 121 and blue 255 × 0.525 ≈ 134.
    EXPECT_NEAR((mid >> 16) & 0xFF, 121, 2);
    EXPECT_NEAR(mid & 0xFF, 134, 2);
    EXPECT_GT((at(6, 1) >> 16) & 0xFF, (at(8, 1) >> 16) & 0xFF);
}

TEST_F(GraphicsCanvas, BitmapFillRepeats) {
    // A 2 × 2 tile, blue everywhere except (0, 0), which is red.
    auto tile = make<BitmapData>(2, 2, true, static_cast<int>(0xFF0000FFu));
    tile->setPixel32(0, 0, static_cast<int>(0xFFFF0000u));
    g->beginBitmapFill(tile);
    g->drawRect(0, 0, 8, 8);
    g->endFill();
    render();
    // The tile repeats from the origin, so pixel (x, y) shows tile pixel (x mod 2, y mod 2). (4,
    // 6) maps to (0, 0) and is red, (5, 6) maps to (1, 0) and is blue, and (8, 8) lies outside the
    // 8 × 8 rectangle.
    EXPECT_EQ(at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(at(4, 6), 0xFFFF0000u);
    EXPECT_EQ(at(5, 6), 0xFF0000FFu);
    EXPECT_EQ(at(8, 8), 0xFF000000u);
}

TEST_F(GraphicsCanvas, FillAlphaAndColorTransformCombine) {
    g->beginFill(0xFFFFFF, 0.5);
    g->drawRect(0, 0, 4, 4);
    RenderState state;
    state.colorTransform.greenMultiplier = 0;
    state.colorTransform.alphaMultiplier = 0.5;
    render(state);
    // Fill alpha 0.5 times alphaMultiplier 0.5 lays white at 25% over black, giving red ≈ 64.
    // greenMultiplier 0 removes green entirely.
    EXPECT_NEAR(red(1, 1), 64, 1);
    EXPECT_EQ((at(1, 1) >> 8) & 0xFF, 0u);
}

TEST(GraphicsTest, RecordsFillThenItsOutline) {
    auto g = make<Graphics>();
    g->lineStyle(1, 0x00FF00);
    g->beginFill(0xFF0000);
    g->drawRect(0, 0, 10, 10);
    g->endFill();
    g->moveTo(0, 0);
    g->lineTo(5, 5);
    const auto& cmds = g->commands();
    // With a line style active, drawRect records both a fill and a closed stroke for its outline.
    // The moveTo/lineTo after endFill then adds an open stroke, making three commands.
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].kind, GraphicsCommand::Kind::Fill);
    EXPECT_EQ(cmds[1].kind, GraphicsCommand::Kind::Stroke);
    EXPECT_TRUE(cmds[1].contours[0].closed);
    EXPECT_EQ(cmds[2].kind, GraphicsCommand::Kind::Stroke);
    EXPECT_FALSE(cmds[2].contours[0].closed);
    g->clear();
    EXPECT_TRUE(g->empty());
}

TEST(GraphicsTest, BoundsAndHitTest) {
    auto g = make<Graphics>();
    EXPECT_TRUE(g->getBounds().isEmpty());
    g->beginFill(0);
    g->drawCircle(10, 10, 5);
    g->endFill();
    g->lineStyle(2, 0);
    g->moveTo(20, 0);
    g->lineTo(30, 0);
    // The circle spans 5..15, and the two-pixel line at y 0 reaches up to y −1. The right edge,
    // 31, lies one half-width past the line's end at 30.
    const Rectangle b = g->getBounds();
    EXPECT_NEAR(b.x, 5, 1e-9);
    EXPECT_NEAR(b.y, -1, 1e-9);
    EXPECT_NEAR(b.get_right(), 31, 1e-9);
    EXPECT_TRUE(g->hitTestLocal(10, 10));
    // (5.5, 5.5) is inside the circle's bounding box but about 6.4 from its centre, outside radius
    // 5.
    EXPECT_FALSE(g->hitTestLocal(5.5, 5.5));
    // Strokes count for hits: y 0.5 is within the half-width of 1, while y 2 is not.
    EXPECT_TRUE(g->hitTestLocal(25, 0.5));
    EXPECT_FALSE(g->hitTestLocal(25, 2));
}

namespace {

// A filled and outlined square drawn as a path; with `mixIn`, calls whose input is not finite
// are made between its steps.
Ref<Graphics> outlinedSquare(bool mixIn) {
    auto g = make<Graphics>();
    g->lineStyle(1, 0x00FF00);
    g->beginFill(0xFF0000);
    g->moveTo(4.5, 4.5);
    // Each mixIn call carries NaN or an infinity, and the test below requires that none of them
    // changes the path.
    if (mixIn) g->lineTo(NAN, 5);
    g->lineTo(11.5, 4.5);
    if (mixIn) {
        g->lineTo(INFINITY, 4);
        g->curveTo(NAN, 0, 12, 8);
        g->drawRect(0, 0, INFINITY, 4);
        g->drawCircle(NAN, 8, 3);
        g->drawEllipse(0, 0, 4, -INFINITY);
        g->drawRoundRect(0, 0, NAN, 4, 2);
    }
    g->lineTo(11.5, 11.5);
    // A moveTo with non-finite input must not open a new contour either, because the test requires
    // the contour count and every point to match the plain square.
    if (mixIn) g->moveTo(NAN, -INFINITY);
    g->lineTo(4.5, 11.5);
    g->endFill();
    return g;
}

// Gathers the point lists of every contour of every command, fills and strokes alike, in recorded
// order.
std::vector<std::vector<PathPoint>> contoursOf(Graphics& g) {
    std::vector<std::vector<PathPoint>> contours;
    for (const GraphicsCommand& command : g.commands())
        for (const Contour& contour : command.contours) contours.push_back(contour.points);
    return contours;
}

// Renders onto a fresh 16 × 16 black canvas and returns the pixels row by row, so index y × 16 + x
// holds pixel (x, y).
std::vector<std::uint32_t> drawn(const Ref<Graphics>& g) {
    BitmapData canvas(16, 16, false, static_cast<int>(0xFF000000u));
    RenderList list;
    list.addGraphics(g, RenderState());
    SoftwareRenderer().render(list, canvas);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pixels.push_back(testsupport::pixelAt(canvas, x, y));
    return pixels;
}

}  // namespace

// A call with a NaN or infinite coordinate or size records nothing: the path goes on from where
// it was, as if the call had not been made.
TEST(GraphicsTest, NonFiniteInputIsIgnored) {
    const Ref<Graphics> plain = outlinedSquare(false);
    const Ref<Graphics> mixed = outlinedSquare(true);
    ASSERT_EQ(contoursOf(*mixed).size(), contoursOf(*plain).size());
    for (std::size_t c = 0; c < contoursOf(*plain).size(); ++c) {
        const auto expected = contoursOf(*plain)[c], actual = contoursOf(*mixed)[c];
        ASSERT_EQ(actual.size(), expected.size()) << "contour " << c;
        for (std::size_t p = 0; p < expected.size(); ++p) {
            EXPECT_EQ(actual[p].x, expected[p].x) << "contour " << c << " point " << p;
            EXPECT_EQ(actual[p].y, expected[p].y) << "contour " << c << " point " << p;
        }
    }
    const Rectangle bounds = mixed->getBounds();
    // The square's corners lie at 4.5 and 11.5, and the one-pixel outline adds 0.5 on each side,
    // giving bounds from 4 to 12.
    EXPECT_EQ(bounds.x, 4);
    EXPECT_EQ(bounds.get_right(), 12);
    const std::vector<std::uint32_t> pixels = drawn(mixed);
    EXPECT_EQ(pixels, drawn(plain));
    // Index 8 × 16 + 8 is pixel (8, 8), inside the fill. Index 4 × 16 + 8 is (8, 4), on the top
    // edge where the green outline runs.
    EXPECT_EQ(pixels[8 * 16 + 8], 0xFFFF0000u) << "the square is filled";
    EXPECT_EQ(testsupport::greenOf(pixels[4 * 16 + 8]), 0xFF) << "and outlined";
}

// Coordinates far outside the canvas but finite are drawn, clipped, in bounded time.
TEST(GraphicsTest, HugeFiniteCoordinatesAreDrawnClipped) {
    auto g = make<Graphics>();
    g->beginFill(0xFF0000);
    g->drawCircle(0, 0, 1e300);  // covers the whole canvas
    g->endFill();
    // The blue triangle is recorded after the circle, so it is drawn on top wherever the two
    // overlap.
    g->beginFill(0x0000FF);
    g->moveTo(0, 0);
    g->lineTo(1e308, 1e308);  // a sliver along the diagonal
    g->lineTo(0, 1e308);      // with it, the triangle below the diagonal
    g->endFill();
    const std::vector<std::uint32_t> pixels = drawn(g);
    // Pixel (12, 2) has y < x and so lies above the diagonal from (0, 0). Pixel (2, 12) has y > x
    // and lies inside the triangle.
    EXPECT_EQ(pixels[2 * 16 + 12], 0xFFFF0000u) << "above the diagonal: the circle";
    EXPECT_EQ(pixels[12 * 16 + 2], 0xFF0000FFu) << "below it: the triangle";
}
