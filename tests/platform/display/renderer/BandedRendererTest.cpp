/*
 * Checks that drawing a frame in bands on several threads gives the same pixels as one thread, and
 * the same pixels as a plain single-threaded SoftwareRenderer pass. The scenes are built from
 * seeded tile sprites, vector shapes, bitmaps, clips, covering layers and GL views. Each Scene
 * records into a fresh RenderList. banded() draws that list through FrameCompositor with a
 * BandedRenderer, and reference() clears the frame to kBackground and renders the list once.
 * Further tests check that a bitmap's opaque flag follows every write, that WorkerPool runs each
 * task once per job, and how the thread count comes from setDefaultThreads, KS_THREADS or the
 * machine, with its warnings and under a process limit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/OpenGLView.h"
#include "platform/display/list/Tilesheet.h"
#include "platform/display/renderer/BandedRenderer.h"
#include "platform/display/renderer/FrameCompositor.h"
#include "platform/display/renderer/RenderList.h"
#include "platform/display/renderer/SoftwareRenderer.h"
#include "platform/display/text/TextField.h"
#include "platform/runtime/WorkerPool.h"
#include "support/UnderProcessLimit.h"
#include "tests/platform/display/text/TextTestFonts.h"

using namespace platform;

namespace {

// reference() and banded() both use this size, so firstDifference always compares frames of equal
// size.
constexpr int kWidth = 160, kHeight = 120;
// The top byte is 0xFF, so the background is opaque. reference() fills it by hand and banded()
// passes it to FrameCompositor, so both paths start from the same pixels.
constexpr std::uint32_t kBackground = 0xFF203040u;

// A sheet of four 16x16 tiles: soft round sprites with transparent corners.
Ref<Tilesheet> spriteSheet() {
    // A 64x16 bitmap that allows transparency and starts fully clear, with the four tiles side by
    // side.
    auto image = make<BitmapData>(64, 16, true, 0);
    for (int tile = 0; tile < 4; ++tile)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // (7.5, 7.5) is the centre between the tile's middle pixels, so the sprite is
                // symmetric across its 16 pixels.
                const double dx = x - 7.5, dy = y - 7.5, r = std::sqrt(dx * dx + dy * dy);
                // Alpha falls linearly from the centre to 0 at radius 8 and stays 0 beyond it. For
                // example, r = 4 gives 255 * 0.5 = 127.5, which truncates to 127.
                const int alpha = r >= 8 ? 0 : static_cast<int>(255 * (1 - r / 8));
                // The colour changes with the tile and along x. The mask below keeps the low 24
                // bits, so for tile 3 at x = 15 the red sum 0x30 + 0x90 + 0x96 = 0x156 keeps 0x56.
                const std::uint32_t rgb =
                    0x3060C0u + static_cast<std::uint32_t>(tile) * 0x301808u + x * 0x0A0000u;
                image->setPixel32(
                    tile * 16 + x, y,
                    static_cast<int>(static_cast<std::uint32_t>(alpha) << 24 | (rgb & 0xFFFFFF)));
            }
    auto sheet = make<Tilesheet>(image);
    // Rectangles are added in tile order, so tile id n reads the pixels from x = 16n.
    for (int tile = 0; tile < 4; ++tile) sheet->addTileRect(Rectangle(tile * 16, 0, 16, 16));
    return sheet;
}

// Tiles bunched in the lower part of the frame (as smoke is), rotated, scaled, tinted, blended.
void addSprites(Graphics& g, int count, int blendFlags, unsigned seed) {
    // A fixed seed makes every scene draw the same sprites on every run, so frames from different
    // thread counts and renderers can be compared pixel for pixel.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<double> data;
    for (int i = 0; i < count; ++i) {
        // The angle lies in [0, 6.283) radians and the scale lies in [0.6, 1.4).
        const double angle = unit(random) * 6.283, scale = 0.6 + unit(random) * 0.8;
        // Each tile adds eleven values in the order the flags below ask for: x, y, tile id, the
        // 2x2 rotation-and-scale matrix, the red, green and blue multipliers in [0.5, 1], and
        // alpha in [0.4, 1]. y runs from 60 to 132 for a 120-row frame, so some tiles hang below
        // the frame.
        data.insert(data.end(),
                    {unit(random) * kWidth, kHeight * (0.5 + 0.6 * unit(random)),
                     static_cast<double>(i % 4), scale * std::cos(angle), scale * std::sin(angle),
                     -scale * std::sin(angle), scale * std::cos(angle), 0.5 + unit(random) / 2,
                     0.5 + unit(random) / 2, 0.5 + unit(random) / 2, 0.4 + unit(random) * 0.6});
    }
    // A new sheet is built for each call. blendFlags is ORed in so that callers can pick the add,
    // multiply or screen tile blends.
    spriteSheet()->drawTiles(
        g, data, false,
        Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_RGB | Tilesheet::TILE_ALPHA | blendFlags);
}

Ref<Graphics> sprites(int count, int blendFlags, unsigned seed) {
    auto g = make<Graphics>();
    addSprites(*g, count, blendFlags, seed);
    return g;
}

// An alpha below 1 leaves the rectangle translucent, so it cannot hide what lies below it.
Ref<Graphics> rect(double x, double y, double w, double h, int rgb, double alpha = 1) {
    auto g = make<Graphics>();
    g->beginFill(rgb, alpha);
    g->drawRect(x, y, w, h);
    g->endFill();
    return g;
}

// A translucent filled circle, plus a 3-pixel yellow curve that is never filled. Its control point
// at y = -20 takes the curve near the top of the frame.
Ref<Graphics> shapes() {
    auto g = make<Graphics>();
    g->beginFill(0xC04020, 0.7);
    g->drawCircle(50, 40, 33);
    g->endFill();
    g->lineStyle(3, 0xFFFF00);
    g->moveTo(5, 110);
    g->curveTo(80, -20, 155, 100);
    return g;
}

// Every pixel gets alpha 0xFF. The RGB comes from a mix of x and y that is multiplied and shifted
// right by 8, leaving the top byte free for the alpha. Neighbouring pixels therefore differ, and a
// misplaced sample would show.
Ref<BitmapData> opaqueImage(int w, int h) {
    // The bitmap is made transparent-capable but written fully opaque, so any opacity the renderer
    // finds must come from the pixels and not from the format.
    auto image = make<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->setPixel32(
                x, y,
                static_cast<int>(0xFF000000u |
                                 static_cast<std::uint32_t>(x * 37 + y * 91) * 2654435761u >> 8));
    return image;
}

// One tile of an opaque picture (as the sea is), centred at (x, y), scaled, at `alpha`.
void addOpaqueTile(Graphics& g, double x, double y, double scale, double alpha,
                   bool smooth = false) {
    // The 100x80 rectangle has its centre at (50, 40), so the tile is centred on (x, y). The data
    // holds x, y, id 0, scale and alpha, in the order TILE_SCALE | TILE_ALPHA needs.
    auto sheet = make<Tilesheet>(opaqueImage(100, 80));
    const Point centre(50, 40);
    sheet->addTileRect(Rectangle(0, 0, 100, 80), &centre);
    const std::vector<double> data = {x, y, 0, scale, alpha};
    sheet->drawTiles(g, data, smooth, Tilesheet::TILE_SCALE | Tilesheet::TILE_ALPHA);
}

// Scales by a and d and translates, with no rotation or shear, then sets the alpha multiplier and
// the blend mode.
RenderState placed(double a, double d, double tx, double ty, double alpha = 1,
                   BlendMode mode = BlendMode::NORMAL) {
    RenderState s;
    s.matrix = Matrix(a, 0, 0, d, tx, ty);
    s.colorTransform.alphaMultiplier = alpha;
    s.blendMode = mode;
    return s;
}

// The frame drawn the plain way: cleared, then every command on one thread, all of them.
Ref<BitmapData> reference(const RenderList& list) {
    // An opaque frame filled with the background, then the whole list drawn by SoftwareRenderer on
    // the calling thread, with no bands.
    auto frame = make<BitmapData>(kWidth, kHeight, false, 0);
    frame->fillRect(frame->get_rect(), static_cast<int>(kBackground));
    SoftwareRenderer().render(list, *frame);
    return frame;
}

Ref<BitmapData> banded(const RenderList& list, int threads) {
    auto frame = make<BitmapData>(kWidth, kHeight, false, 0);
    BandedRenderer renderer(threads);
    FrameCompositor::render(list, renderer, *frame, kBackground);
    return frame;
}

// Index of the first differing pixel, or -1.
long firstDifference(const BitmapData& a, const BitmapData& b) {
    // n is the pixel count of a; b must have at least as many pixels. A returned index i is the
    // pixel (i % width, i / width).
    const long n = static_cast<long>(a.get_width()) * a.get_height();
    for (long i = 0; i < n; ++i)
        if (a.pixels()[i] != b.pixels()[i]) return i;
    return -1;
}

// name labels failures. record fills whatever list it is given, so a test can rebuild a scene into
// a new list.
struct Scene {
    const char* name;
    std::function<void(RenderList&)> record;
};

// Render lists that go through every drawing path, with and without covering commands.
std::vector<Scene> scenes() {
    return {
        {"rotated tinted sprites",
         [](RenderList& l) { l.addGraphics(sprites(400, 0, 1), RenderState()); }},
        {"sprites in every blend",
         [](RenderList& l) {
             l.addGraphics(sprites(100, Tilesheet::TILE_BLEND_ADD, 2), RenderState());
             l.addGraphics(sprites(100, Tilesheet::TILE_BLEND_MULTIPLY, 3), RenderState());
             l.addGraphics(sprites(100, Tilesheet::TILE_BLEND_SCREEN, 4), RenderState());
             // Shapes at alpha 0.8 in DIFFERENCE, drawn over the three sprite blends.
             l.addGraphics(shapes(), placed(1, 1, 0, 0, 0.8, BlendMode::DIFFERENCE));
         }},
        {"vector shapes and smoothed bitmaps",
         [](RenderList& l) {
             l.addGraphics(shapes(), RenderState());
             RenderState turned;
             // A rotation with cos 0.8 and sin 0.6 moved to (70, 10). The bitmap is drawn with
             // smoothing on.
             turned.matrix = Matrix(0.8, 0.6, -0.6, 0.8, 70, 10);
             l.addBitmap(opaqueImage(40, 30), turned, true);
         }},
        {"camera background, then sprites",
         [](RenderList& l) {
             l.addGraphics(sprites(50, 0, 5), RenderState());  // hidden below the background
             // An opaque full-frame fill. The 50 sprites before it may be hidden, but the 200
             // after it must still draw.
             l.addGraphics(rect(0, 0, kWidth, kHeight, 0x102030), RenderState());
             l.addGraphics(sprites(200, 0, 6), RenderState());
         }},
        {"opaque bitmap covering part of the frame",
         [](RenderList& l) {
             l.addGraphics(sprites(300, 0, 7), RenderState());
             // Scaled to 150x65 at (0.3, 20.6), the bitmap spans x 0.3–150.3 and y 20.6–85.6. Its
             // edge pixels are only partly covered and must still let the sprites below show.
             l.addBitmap(opaqueImage(100, 50), placed(1.5, 1.3, 0.3, 20.6), false);
             l.addGraphics(sprites(50, 0, 8), RenderState());
         }},
        {"nearly covering layers that must not hide what lies below",
         [](RenderList& l) {
             l.addGraphics(sprites(200, 0, 9), RenderState());
             // Alpha 0.99 is not opaque, so the sprites must still tint the frame through it.
             l.addGraphics(rect(0, 0, kWidth, kHeight, 0xFFFFFF, 0.99), RenderState());
             // Shifted half a pixel, the fill covers only half of column 0.
             l.addGraphics(rect(0.5, 0, kWidth, kHeight, 0x00FF00), RenderState());
             // Opaque pixels in ADD mix with what lies below instead of replacing it. The bitmap
             // after it is drawn at alpha 0.5.
             l.addBitmap(opaqueImage(kWidth, kHeight), placed(1, 1, 0, 0, 1, BlendMode::ADD),
                         false);
             l.addBitmap(opaqueImage(kWidth, kHeight), placed(1, 1, 0, 0, 0.5), false);
         }},
        {"a cover clipped to half the frame",
         [](RenderList& l) {
             l.addGraphics(sprites(200, 0, 10), RenderState());
             RenderState clipped;
             // Only the top 60 rows are clipped in, so the black fill may hide sprites there and
             // nowhere else.
             clipped.clipToTarget(Rectangle(0, 0, kWidth, kHeight / 2));
             l.addGraphics(rect(0, 0, kWidth, kHeight, 0x000000), clipped);
         }},
        {"an opaque tile among the batches",
         [](RenderList& l) {
             auto g = make<Graphics>();
             addSprites(*g, 150, 0, 17);
             // At scale 1.7 the 100x80 tile is 170x136. Centred on (80.3, 60.7), it spans x
             // -4.7–165.3 and y -7.3–128.7, which is more than the 160x120 frame.
             addOpaqueTile(*g, 80.3, 60.7, 1.7, 1);  // covers the frame
             addSprites(*g, 150, 0, 18);
             addOpaqueTile(*g, 80, 60, 1.7, 0.95);           // translucent: hides nothing
             addOpaqueTile(*g, 80.5, 100.5, 1.61, 1, true);  // covers the lower rows
             addSprites(*g, 100, 0, 19);
             l.addGraphics(g, RenderState());
         }},
        {"a fully opaque black cover",
         [](RenderList& l) {
             l.addGraphics(sprites(200, 0, 11), RenderState());
             // Overhangs the frame by 10 pixels on each side and is fully opaque, so it hides the
             // sprites drawn before it everywhere.
             l.addGraphics(rect(-10, -10, kWidth + 20, kHeight + 20, 0x000000), RenderState());
         }},
        {"a GL view between software drawing",
         [](RenderList& l) {
             l.addGraphics(rect(0, 0, kWidth, kHeight, 0x335577), RenderState());
             l.addGraphics(sprites(150, 0, 12), RenderState());
             // A GL view between two software layers, followed by an opaque black fill over the
             // whole frame.
             l.addView(make<OpenGLView>(), RenderState());
             l.addGraphics(rect(0, 0, kWidth, kHeight, 0x000000), RenderState());
             l.addGraphics(sprites(150, 0, 13), RenderState());
         }},
        {"tiles across many bands and past the frame's edges, batches between fills",
         [](RenderList& l) {
             auto g = make<Graphics>();
             std::vector<double> data;
             // Tiles up to 100 pixels tall (taller than a band) turned by several angles,
             // some half or wholly outside the frame, one with an unknown id.
             for (int i = 0; i < 16; ++i)
                 data.insert(data.end(),
                             {-40.0 + i * 14, -30.0 + i * 11, static_cast<double>(i % 5),
                              0.5 + (i % 7), 0.4 * i, 0.3 + (i % 3) * 0.35});
             // Each tile supplies six values: x, y, id, scale, rotation and alpha, matching the
             // flags below. Scales reach 6.5, so a 16-pixel tile grows to 104 rows.
             spriteSheet()->drawTiles(
                 *g, data, false,
                 Tilesheet::TILE_SCALE | Tilesheet::TILE_ROTATION | Tilesheet::TILE_ALPHA);
             g->beginFill(0x40A0FF, 0.5);
             g->drawCircle(80, 60, 30);
             g->endFill();
             addSprites(*g, 80, 0, 20);
             // The fractional translation and the unequal scales put shape and tile edges between
             // pixel rows and columns.
             l.addGraphics(g, placed(1.2, 1.1, -5.5, 3.25));
             RenderState clipped;
             clipped.clipToTarget(Rectangle(10, 30, 120, 50));
             // Additive sprites clipped to the rectangle at (10, 30) of size 120x50.
             l.addGraphics(sprites(120, Tilesheet::TILE_BLEND_ADD, 21), clipped);
         }},
        {"a GL view first",
         [](RenderList& l) {
             // The view comes before any software drawing.
             l.addView(make<OpenGLView>(), RenderState());
             l.addGraphics(sprites(150, 0, 14), RenderState());
         }},
    };
}

// FontFixture provides the "Test Sans" font that the text scene below uses.
class BandedRendererTest : public text_test::FontFixture {};

}  // namespace

TEST_F(BandedRendererTest, EveryThreadCountDrawsTheSameFrame) {
    std::vector<Scene> all = scenes();
    // The text scene is added only in this test, so it is compared across thread counts but not
    // with reference().
    all.push_back({"text", [](RenderList& l) {
                       auto field = make<TextField>();
                       TextFormat format;
                       format.font = "Test Sans";
                       format.size = 18;
                       format.color = 0xFFEE00;
                       field->set_defaultTextFormat(format);
                       field->set_embedFonts(true);
                       field->set_width(150);
                       field->set_height(100);
                       field->set_wordWrap(true);
                       field->set_text("Bands of text, cut across glyphs and lines");
                       l.addGraphics(sprites(100, 0, 15), RenderState());
                       // The offset (4.5, 3.25) places glyph edges between pixels, so band borders
                       // cut through partly covered glyph rows.
                       field->emitTo(l, placed(1, 1, 4.5, 3.25));
                   }});
    for (const Scene& scene : all) {
        RenderList list;
        scene.record(list);
        // One thread is the baseline. 2, 3 and 8 threads must each match it exactly.
        const Ref<BitmapData> single = banded(list, 1);
        for (int threads : {2, 3, 8}) {
            const Ref<BitmapData> frame = banded(list, threads);
            EXPECT_EQ(firstDifference(*single, *frame), -1)
                << scene.name << ", " << threads << " threads";
        }
    }
}

TEST_F(BandedRendererTest, SkippingCoveredWorkChangesNoPixel) {
    // Without GL views the picture must be what drawing everything gives.
    for (const Scene& scene : scenes()) {
        RenderList list;
        scene.record(list);
        if (list.hasViews()) continue;
        const Ref<BitmapData> expected = reference(list);
        // Even a single thread must match the plain pass, so skipping hidden work must leave no
        // trace at any thread count.
        for (int threads : {1, 3})
            EXPECT_EQ(firstDifference(*expected, *banded(list, threads)), -1)
                << scene.name << ", " << threads;
    }
}

TEST_F(BandedRendererTest, ACoverChangedAfterItsFirstUseStopsHiding) {
    // The cover's opacity is cached; a pixel made transparent must bring what lies below back.
    auto cover = opaqueImage(kWidth, kHeight);
    RenderList list;
    list.addGraphics(sprites(200, 0, 16), RenderState());
    list.addBitmap(cover, RenderState(), false);
    // Here the cover is fully opaque, so the sprites below it may be skipped.
    EXPECT_EQ(firstDifference(*reference(list), *banded(list, 2)), -1);
    // A single pixel with alpha 0x40 at (80, 60) must let the sprites show through at that point.
    cover->setPixel32(80, 60, 0x40FF0000);
    EXPECT_EQ(firstDifference(*reference(list), *banded(list, 2)), -1);
    // Writes straight into the pixel array, at row 100, column 20, with alpha 0, bypassing
    // setPixel32.
    cover->pixels()[kWidth * 100 + 20] = 0x00000000u;
    EXPECT_EQ(firstDifference(*reference(list), *banded(list, 2)), -1);
}

TEST(BitmapDataOpacityTest, TheOpaqueFlagFollowsEveryChange) {
    // An 8x8 bitmap that allows transparency, filled with an opaque colour.
    auto b = make<BitmapData>(8, 8, true, static_cast<int>(0xFF112233u));
    struct Step {
        const char* what;
        std::function<void(BitmapData&)> change;
        bool opaque;
    };
    // The steps run in order on the same bitmap, so each starts from the one before. For example,
    // setPixel32(5 % 8, 0) writes index 5, the pixel made clear through pixels() in the previous
    // step, so the flag becomes true again.
    const std::vector<Step> steps = {
        {"filled opaque", [](BitmapData&) {}, true},
        {"one translucent pixel", [](BitmapData& d) { d.setPixel32(3, 3, 0x80FFFFFF); }, false},
        {"filled again",
         [](BitmapData& d) { d.fillRect(d.get_rect(), static_cast<int>(0xFF000000u)); }, true},
        {"written through pixels()", [](BitmapData& d) { d.pixels()[5] = 0x00FFFFFFu; }, false},
        {"setPixel keeps alpha",
         [](BitmapData& d) { d.setPixel32(5 % 8, 0, static_cast<int>(0xFF00FF00u)); }, true},
        {"drawn into with ERASE",
         [](BitmapData& d) {
             auto square = make<BitmapData>(2, 2, true, static_cast<int>(0xFF000000u));
             // An opaque 2x2 square drawn in ERASE at the origin, with no matrix, must leave the
             // target no longer fully opaque.
             d.draw(*square, nullptr, nullptr, BlendMode::ERASE);
         },
         false},
    };
    for (const Step& step : steps) {
        step.change(*b);
        EXPECT_EQ(b->allOpaque(), step.opaque) << step.what;
    }
    // A bitmap made without transparency counts as opaque even when its fill value is 0.
    EXPECT_TRUE(make<BitmapData>(4, 4, false, 0)->allOpaque());
}

// For each pool size and each task count, 0 included, twenty jobs run one after another on the
// same pool. Each index must be run exactly 20 times, neither skipped nor repeated.
TEST(WorkerPoolTest, RunsEveryTaskOnceJobAfterJob) {
    for (int threads : {1, 2, 5}) {
        WorkerPool pool(threads);
        for (int count : {0, 1, 3, 17}) {
            // std::atomic cannot be copied, so the vector is sized at construction. Its elements
            // are value-initialised to 0, and the counts are atomic because tasks may run on
            // several threads at once.
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
            for (int job = 0; job < 20; ++job)
                pool.run(count, [&](int i) { ++runs[static_cast<std::size_t>(i)]; });
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(runs[static_cast<std::size_t>(i)], 20) << threads << "/" << count;
        }
    }
}

TEST(BandedRendererSettingTest, TheThreadCountComesFromTheProgramTheEnvironmentOrTheMachine) {
    // The caller's KS_THREADS is copied here and put back at the end, so later tests see the
    // environment unchanged.
    const char* saved = std::getenv("KS_THREADS");
    const std::string before = saved ? saved : "";
    // A setting of 0 clears the program's choice, so the environment is read.
    BandedRenderer::setDefaultThreads(0);
    ::setenv("KS_THREADS", "3", 1);
    EXPECT_EQ(BandedRenderer::defaultThreads(), 3);
    EXPECT_EQ(BandedRenderer().threads(), 3);
    BandedRenderer::setDefaultThreads(5);  // --threads wins
    EXPECT_EQ(BandedRenderer::defaultThreads(), 5);
    BandedRenderer::setDefaultThreads(0);
    ::setenv("KS_THREADS", "lots", 1);
    // An unusable value falls back to the machine's choice, which stays between 1 and kDefaultCap.
    EXPECT_GE(BandedRenderer::defaultThreads(), 1);
    EXPECT_LE(BandedRenderer::defaultThreads(), BandedRenderer::kDefaultCap);
    if (saved) ::setenv("KS_THREADS", before.c_str(), 1);
    else ::unsetenv("KS_THREADS");
}

// A KS_THREADS the renderer cannot use is said on standard error, once per value (renderers are
// made often), and the machine's default is used, as for no value at all.
TEST(BandedRendererSettingTest, ABadThreadCountInTheEnvironmentIsReportedAndTheDefaultUsed) {
    const char* saved = std::getenv("KS_THREADS");
    const std::string before = saved ? saved : "";
    BandedRenderer::setDefaultThreads(0);
    ::unsetenv("KS_THREADS");
    // The thread count with no program setting and no KS_THREADS. Every bad value must fall back
    // to this.
    const int machineDefault = BandedRenderer::defaultThreads();
    // A number with anything around it is refused alike, before or after; what is said is
    // quoted fit to print.
    const struct {
        const char* value;
        const char* shown;
    } bad[] = {
        {"abc", "\"abc\""},
        {"0", "\"0\""},
        {"100000", "\"100000\""},
        {"4x", "\"4x\""},
        {"-2", "\"-2\""},
        {" 4", "\" 4\""},
        {"4 ", "\"4 \""},
        {"+4", "\"+4\""},
        {"\t4", "\"\\x094\""},
        {"4\n", "\"4\\x0A\""},
        {"4\x1b[2J", "\"4\\x1B[2J\""},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.shown);
        ::setenv("KS_THREADS", b.value, 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(BandedRenderer::defaultThreads(), machineDefault);
        // The constructor reads the setting too, yet the captured text must hold exactly one
        // warning for the two reads.
        EXPECT_EQ(BandedRenderer().threads(), machineDefault);
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string expected = "Warning: KS_THREADS=" + std::string(b.shown) +
                                     " is not a whole number from 1 to 256; using the default, " +
                                     std::to_string(machineDefault) + " thread(s)\n";
        EXPECT_EQ(said, expected);
    }
    // Both ends of 1–256 are accepted, and leading zeros are allowed, so "007" gives 7.
    const std::pair<const char*, int> goodValues[] = {{"2", 2}, {"256", 256}, {"007", 7}};
    for (const auto& [good, threads] : goodValues) {
        ::setenv("KS_THREADS", good, 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(BandedRenderer::defaultThreads(), threads);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a good value is taken silently";
    }
    if (saved) ::setenv("KS_THREADS", before.c_str(), 1);
    else ::unsetenv("KS_THREADS");
}

// A process that may not start all the threads it asks for (a container's process limit) draws
// on those the system made, the calling thread at least, the same picture, and says so once
// however many renderers it makes.
TEST(BandedRendererSettingTest, UnderAProcessLimitFramesAreDrawnOnTheThreadsThatCouldStart) {
    if (!testsupport::childrenMayStartThreads())
        GTEST_SKIP() << "ThreadSanitizer ends a child process that starts a thread";
    // With 1 and 3 processes allowed, each child draws the same list on two renderers in turn,
    // each asking for 8 threads.
    for (const int processes : {1, 3}) {
        SCOPED_TRACE(std::to_string(processes) + " processes");
        const testsupport::LimitedRun run = testsupport::underProcessLimit(processes, [] {
            RenderList list;
            list.addGraphics(sprites(400, 0, 1), RenderState());
            list.addGraphics(shapes(), RenderState());
            const Ref<BitmapData> expected = reference(list);
            std::vector<std::string> answers;
            for (int renderer = 0; renderer < 2; ++renderer) {  // one after the other
                auto frame = make<BitmapData>(kWidth, kHeight, false, 0);
                BandedRenderer drawing(8);
                FrameCompositor::render(list, drawing, *frame, kBackground);
                answers.push_back(std::to_string(drawing.threads()) + " threads, difference at " +
                                  std::to_string(firstDifference(*expected, *frame)));
            }
            return answers;
        });
        // run.errors is shown if the child does not end normally.
        EXPECT_EQ(run.ending, "") << run.errors;
        const std::string drawn = std::to_string(processes) + " threads, difference at -1";
        // Both renderers must report the limited count and no differing pixel, while the warning
        // appears only once.
        EXPECT_EQ(run.answers, (std::vector<std::string>{drawn, drawn}));
        EXPECT_EQ(run.errors,
                  "Warning: cannot start more threads to draw with (Resource temporarily "
                  "unavailable); drawing each frame on " +
                      std::to_string(processes) + " thread(s) instead of 8\n");
    }
}

#ifndef NDEBUG
// The plan finishes each drawing's recording on its own thread; a drawing added to after that
// would be finished by whichever band thread read it first, while the others read it. The
// renderer's read stops that before any thread starts.
TEST(BandedRendererDeathTest, ADrawingChangedAfterThePlanStopsTheRenderer) {
    // The "threadsafe" style runs the statement in a newly started process, which suits a test
    // binary that uses threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // beginFill without endFill leaves the drawing unfinished after it was added to the list. The
    // expected message is a regular expression, so its parentheses are escaped.
    EXPECT_DEATH(
        {
            auto g = rect(0, 0, 20, 20, 0xFF0000);
            RenderList list;
            list.addGraphics(g, RenderState());
            g->beginFill(0x00FF00);
            g->drawRect(10, 10, 20, 20);  // left open after the plan
            banded(list, 4);
        },
        "internal check failed: isRecordingFinished\\(\\)");
}
#endif
