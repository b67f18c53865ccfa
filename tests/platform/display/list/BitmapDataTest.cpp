// The heap of this executable refuses large blocks on demand (AllocationCounter), as a machine
// short of memory would, for the tests of pictures whose memory cannot be had: kept to this one
// source file. ThreadSanitizer's build (scripts/thread-check) brings a heap of its own that
// cannot be replaced; there those tests are skipped.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KS_HEAP_OF_THE_SANITIZER
#endif
#endif
#ifndef KS_HEAP_OF_THE_SANITIZER
#include "bench/AllocationCounter.h"
#endif

#include <zlib.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/BitmapDataChannel.h"
#include "ColourProfiles.h"
#include "platform/display/list/PngCodec.h"
#include "support/GrowthCheck.h"
#include "support/Pixels.h"

using namespace platform;
using namespace std::string_literals;

namespace {

using testsupport::pixelAt;

using testsupport::argb;

// Counts pixels of `b` equal to `value`.
int countPixels(const BitmapData& b, unsigned value) {
    int n = 0;
    for (int y = 0; y < b.get_height(); ++y)
        for (int x = 0; x < b.get_width(); ++x) n += pixelAt(b, x, y) == value;
    return n;
}

// Channel-wise closeness of two ARGB values.
::testing::AssertionResult nearArgb(unsigned actual, unsigned expected, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " vs 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(BitmapDataTest, CreatesFilledAndOpaqueKeepsAlpha) {
    BitmapData transparent(3, 2, true, argb(0x80112233u));
    EXPECT_EQ(pixelAt(transparent, 2, 1), 0x80112233u);
    BitmapData opaque(2, 2, false, argb(0x00112233u));
    EXPECT_EQ(pixelAt(opaque, 0, 0), 0xFF112233u);
    opaque.setPixel32(1, 1, 0x00445566);
    EXPECT_EQ(pixelAt(opaque, 1, 1), 0xFF445566u);
    BitmapData bad(-5, 100000);
    EXPECT_EQ(bad.get_width(), 0);
    EXPECT_EQ(bad.getPixel32(0, 0), 0);
}

TEST(BitmapDataTest, PixelAccessOutsideIsZeroAndIgnored) {
    BitmapData b(2, 2, true, argb(0xFF102030u));
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {1 << 30, 1 << 30}}) {
        EXPECT_EQ(b.getPixel32(x, y), 0);
        b.setPixel32(x, y, 0x12345678);
        b.setPixel(x, y, 0x123456);
    }
    EXPECT_EQ(countPixels(b, 0xFF102030u), 4);
    b.setPixel(0, 0, 0xABCDEF);
    EXPECT_EQ(pixelAt(b, 0, 0), 0xFFABCDEFu);
    EXPECT_EQ(b.getPixel(0, 0), 0xABCDEF);
}

TEST(BitmapDataTest, FillRectClipsToTheSurface) {
    BitmapData b(4, 4, true, 0);
    b.fillRect(Rectangle(-10, 2, 100, 100), argb(0xFF00FF00u));
    EXPECT_EQ(countPixels(b, 0xFF00FF00u), 8);
    EXPECT_EQ(pixelAt(b, 3, 1), 0u);
    b.fillRect(Rectangle(NAN, 0, 1e300, -5), -1);  // nothing sane to fill
    EXPECT_EQ(countPixels(b, 0xFF00FF00u), 8);
}

struct CopyCase {
    const char* name;
    Rectangle source;
    Point dest;
    int expectedCopied;
    int firstX, firstY;  // a target pixel that must receive source pixel (0, 0) or -1
};

class CopyPixelsClipping : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyPixelsClipping, CopiesOnlyTheOverlap) {
    const CopyCase& c = GetParam();
    BitmapData source(4, 4, true, argb(0xFF0000FFu));
    source.setPixel32(0, 0, argb(0xFFFF0000u));
    BitmapData target(6, 6, true, 0);
    target.copyPixels(source, c.source, c.dest);
    EXPECT_EQ(36 - countPixels(target, 0u), c.expectedCopied);
    if (c.firstX >= 0) {
        EXPECT_EQ(pixelAt(target, c.firstX, c.firstY), 0xFFFF0000u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    BitmapDataTest, CopyPixelsClipping,
    ::testing::Values(
        CopyCase{"inside", Rectangle(0, 0, 4, 4), Point(1, 1), 16, 1, 1},
        CopyCase{"pastRightBottom", Rectangle(0, 0, 4, 4), Point(4, 5), 2, 4, 5},
        CopyCase{"negativeDest", Rectangle(0, 0, 4, 4), Point(-2, -3), 2, -1, -1},
        CopyCase{"sourceRectTooBig", Rectangle(-2, -2, 100, 100), Point(0, 0), 16, 2, 2},
        CopyCase{"sourceOutside", Rectangle(10, 10, 4, 4), Point(0, 0), 0, -1, -1},
        CopyCase{"hugeValues", Rectangle(-1e12, 1e12, 1e12, 1e12), Point(1e15, -1e15), 0, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapDataTest, CopyPixelsMergesAlphaAndUsesAlphaBitmap) {
    BitmapData source(1, 1, true, argb(0x80FF0000u));
    BitmapData target(1, 1, false, argb(0xFF0000FFu));
    target.copyPixels(source, source.get_rect(), Point(0, 0), nullptr, nullptr, true);
    EXPECT_TRUE(nearArgb(pixelAt(target, 0, 0), 0xFF80007Fu, 1));

    BitmapData replace(1, 1, true, argb(0xFF00FF00u));
    replace.copyPixels(source, source.get_rect(), Point(0, 0));
    EXPECT_EQ(pixelAt(replace, 0, 0), 0x80FF0000u);  // no merge: replaced, alpha included

    BitmapData mask(2, 1, true, 0);
    mask.setPixel32(1, 0, argb(0x80000000u));
    BitmapData solid(1, 1, true, argb(0xFF00FF00u));
    BitmapData out(1, 1, true, 0);
    const Point maskAt(1, 0);
    out.copyPixels(solid, solid.get_rect(), Point(0, 0), &mask, &maskAt);
    EXPECT_EQ(pixelAt(out, 0, 0), 0x8000FF00u);
}

TEST(BitmapDataTest, CopyOntoItselfReadsTheOriginal) {
    BitmapData b(3, 1, true, 0);
    b.setPixel32(0, 0, 1), b.setPixel32(1, 0, 2), b.setPixel32(2, 0, 3);
    b.copyPixels(b, Rectangle(0, 0, 2, 1), Point(1, 0));
    EXPECT_EQ(b.getPixel32(1, 0), 1);
    EXPECT_EQ(b.getPixel32(2, 0), 2);
}

TEST(BitmapDataTest, CopyChannelMovesOneChannel) {
    BitmapData mask(2, 2, true, 0);
    mask.setPixel32(1, 1, argb(0x7F000000u));
    BitmapData b(2, 2, true, argb(0xFF123456u));
    b.copyChannel(mask, Rectangle(0, 0, 2, 2), Point(0, 0), BitmapDataChannel::ALPHA,
                  BitmapDataChannel::ALPHA);
    EXPECT_EQ(pixelAt(b, 0, 0), 0x00123456u);
    EXPECT_EQ(pixelAt(b, 1, 1), 0x7F123456u);
    b.copyChannel(mask, Rectangle(0, 0, 2, 2), Point(0, 0), BitmapDataChannel::ALPHA,
                  BitmapDataChannel::RED);
    EXPECT_EQ(pixelAt(b, 1, 1), 0x7F7F3456u);
}

TEST(BitmapDataTest, ColorTransformOverRectangle) {
    BitmapData b(2, 1, true, argb(0xFF804020u));
    b.colorTransform(Rectangle(1, 0, 5, 5), ColorTransform(0.5, 1, 2, 0.5, 0, 16, 0, 0));
    EXPECT_EQ(pixelAt(b, 0, 0), 0xFF804020u);
    EXPECT_EQ(pixelAt(b, 1, 0), 0x7F405040u);
}

TEST(BitmapDataTest, GetAndSetPixelsRoundTrip) {
    BitmapData b(3, 2, true, 0);
    b.setPixel32(1, 1, argb(0x11223344u));
    const Ref<ByteArray> bytes = b.getPixels(Rectangle(1, 1, 5, 5));
    ASSERT_EQ(bytes->get_length(), 8);  // clipped to 2 x 1
    EXPECT_EQ(bytes->bytes()[0], 0x11);
    EXPECT_EQ(bytes->bytes()[3], 0x44);
    BitmapData c(3, 2, true, 0);
    bytes->set_position(0);
    c.setPixels(Rectangle(0, 0, 3, 2), *bytes);  // runs out after two pixels
    EXPECT_EQ(pixelAt(c, 0, 0), 0x11223344u);
    EXPECT_EQ(pixelAt(c, 2, 0), 0u);
}

TEST(BitmapDataTest, PngRoundTripAndLoadIntoExisting) {
    BitmapData b(3, 2, true, 0);
    b.setPixel32(0, 0, argb(0xFFFF0000u));
    b.setPixel32(2, 1, argb(0x80336699u));
    const Ref<ByteArray> png = b.encode(b.get_rect());
    ASSERT_GT(png->get_length(), 8);
    const Ref<BitmapData> decoded = BitmapData::fromBytes(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->get_width(), 3);
    EXPECT_EQ(pixelAt(*decoded, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(*decoded, 2, 1), 0x80336699u);

    BitmapData existing(10, 10, true, 0);
    EXPECT_TRUE(existing.loadFromBytes(*png));
    EXPECT_EQ(existing.get_width(), 3);
    EXPECT_EQ(existing.get_height(), 2);

    const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_FALSE(existing.loadFromBytes(junk, sizeof junk));
    EXPECT_EQ(existing.get_width(), 3);
    EXPECT_FALSE(BitmapData::fromBytes(junk, 3));
}

TEST(BitmapDataTest, DisposeAndDumpLeaveASafeBitmap) {
    BitmapData source(2, 2, true, -1);
    auto b = make<BitmapData>(4, 4, true, -1);
    b->dumpBits();
    EXPECT_EQ(b->get_width(), 4);
    EXPECT_EQ(b->getPixel32(0, 0), 0);
    b->copyPixels(source, source.get_rect(), Point(0, 0));
    b->fillRect(b->get_rect(), 0);
    b->dispose();
    EXPECT_EQ(b->get_width(), 0);
    EXPECT_TRUE(b->isDisposed());
    b->draw(source);
    BitmapData target(2, 2, true, 0);
    target.draw(*b);
    target.copyPixels(*b, Rectangle(0, 0, 4, 4), Point(0, 0));
    EXPECT_EQ(countPixels(target, 0u), 4);
    const Ref<BitmapData> copy = source.clone();
    copy->setPixel32(0, 0, 0);
    EXPECT_EQ(pixelAt(source, 0, 0), 0xFFFFFFFFu);
}

TEST(BitmapDataTest, DrawPlacesPixelsThroughTheMatrix) {
    BitmapData source(2, 2, true, 0);
    source.setPixel32(0, 0, argb(0xFFFF0000u));
    source.setPixel32(1, 0, argb(0xFF00FF00u));
    source.setPixel32(0, 1, argb(0xFF0000FFu));
    source.setPixel32(1, 1, argb(0xFFFFFFFFu));
    BitmapData target(8, 8, false, argb(0xFF000000u));
    Matrix m;
    m.scale(2, 2);
    m.translate(3, 1);
    target.draw(source, &m);
    EXPECT_EQ(pixelAt(target, 3, 1), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(target, 4, 2), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(target, 5, 1), 0xFF00FF00u);
    EXPECT_EQ(pixelAt(target, 6, 4), 0xFFFFFFFFu);
    EXPECT_EQ(pixelAt(target, 7, 1), 0xFF000000u);
    EXPECT_EQ(pixelAt(target, 2, 1), 0xFF000000u);
    EXPECT_EQ(countPixels(target, 0xFF000000u), 64 - 16);

    // A quarter turn about the origin puts source column 0 along target row 0, right to left.
    BitmapData turned(4, 4, false, argb(0xFF000000u));
    Matrix r;
    r.rotate(3.14159265358979323846 / 2);
    r.translate(2, 0);
    turned.draw(source, &r);
    EXPECT_EQ(pixelAt(turned, 1, 0), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(turned, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(pixelAt(turned, 1, 1), 0xFF00FF00u);
}

TEST(BitmapDataTest, DrawHonoursClipAndColorTransform) {
    BitmapData source(4, 4, true, argb(0xFFFFFFFFu));
    BitmapData target(4, 4, false, argb(0xFF000000u));
    const Rectangle clip(1, 1, 2, 10);
    const ColorTransform tint(1, 0.5, 0, 1, 0, 0, 0x20, 0);
    target.draw(source, nullptr, &tint, BlendMode::NORMAL, &clip);
    EXPECT_EQ(pixelAt(target, 0, 0), 0xFF000000u);
    EXPECT_TRUE(nearArgb(pixelAt(target, 1, 1), 0xFFFF8020u, 1));
    EXPECT_TRUE(nearArgb(pixelAt(target, 2, 3), 0xFFFF8020u, 1));
    EXPECT_EQ(pixelAt(target, 3, 1), 0xFF000000u);
}

struct BlendCase {
    const char* name;
    BlendMode mode;
    unsigned source;
    unsigned expected;
};

class DrawBlend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(DrawBlend, CombinesWithTheTarget) {
    const BlendCase& c = GetParam();
    BitmapData source(1, 1, true, argb(c.source));
    BitmapData opaque(1, 1, false, argb(0xFF804020u));
    opaque.draw(source, nullptr, nullptr, c.mode);
    EXPECT_TRUE(nearArgb(pixelAt(opaque, 0, 0), c.expected, 1));
    // The same through the transparent-target path, over an opaque pixel, agrees.
    BitmapData transparent(1, 1, true, argb(0xFF804020u));
    transparent.draw(source, nullptr, nullptr, c.mode);
    EXPECT_TRUE(nearArgb(pixelAt(transparent, 0, 0), c.expected, 1));
}

INSTANTIATE_TEST_SUITE_P(
    BitmapDataTest, DrawBlend,
    ::testing::Values(BlendCase{"normal", BlendMode::NORMAL, 0xFF00FF00u, 0xFF00FF00u},
                      BlendCase{"normalHalf", BlendMode::NORMAL, 0x80FFFFFFu, 0xFFC0A090u},
                      BlendCase{"add", BlendMode::ADD, 0xFF909090u, 0xFFFFD0B0u},
                      BlendCase{"addHalf", BlendMode::ADD, 0x80FFFFFFu, 0xFFFFC0A0u},
                      BlendCase{"multiply", BlendMode::MULTIPLY, 0xFF808080u, 0xFF402010u},
                      BlendCase{"screen", BlendMode::SCREEN, 0xFF808080u, 0xFFC0A090u},
                      BlendCase{"lighten", BlendMode::LIGHTEN, 0xFF505050u, 0xFF805050u},
                      BlendCase{"darken", BlendMode::DARKEN, 0xFF505050u, 0xFF504020u},
                      BlendCase{"difference", BlendMode::DIFFERENCE, 0xFFFFFFFFu, 0xFF7FBFDFu},
                      BlendCase{"subtract", BlendMode::SUBTRACT, 0xFF303030u, 0xFF501000u},
                      BlendCase{"invert", BlendMode::INVERT, 0xFF000000u, 0xFF7FBFDFu}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapDataTest, EraseAndAlphaChangeOnlyTheTargetAlpha) {
    BitmapData half(1, 1, true, argb(0x80000000u));
    BitmapData target(1, 1, true, argb(0xFF804020u));
    target.draw(half, nullptr, nullptr, BlendMode::ERASE);
    EXPECT_TRUE(nearArgb(pixelAt(target, 0, 0), 0x7F804020u, 1));
    BitmapData other(1, 1, true, argb(0xFF804020u));
    other.draw(half, nullptr, nullptr, BlendMode::ALPHA);
    EXPECT_TRUE(nearArgb(pixelAt(other, 0, 0), 0x80804020u, 1));
}

TEST(BitmapDataTest, SmoothingMixesNeighbours) {
    BitmapData source(2, 1, true, 0);
    source.setPixel32(0, 0, argb(0xFF000000u));
    source.setPixel32(1, 0, argb(0xFFFFFFFFu));
    Matrix m;
    m.scale(4, 1);
    BitmapData nearest(8, 1, false, 0);
    nearest.draw(source, &m);
    EXPECT_EQ(pixelAt(nearest, 3, 0), 0xFF000000u);
    EXPECT_EQ(pixelAt(nearest, 4, 0), 0xFFFFFFFFu);
    BitmapData smooth(8, 1, false, 0);
    smooth.draw(source, &m, nullptr, BlendMode::NORMAL, nullptr, true);
    // Pixel 3's centre maps to source x 0.875: 3/8 of the way from pixel 0's centre to pixel 1's.
    EXPECT_TRUE(nearArgb(pixelAt(smooth, 3, 0), 0xFF606060u, 2));
    EXPECT_TRUE(nearArgb(pixelAt(smooth, 4, 0), 0xFF9F9F9Fu, 2));
    EXPECT_EQ(pixelAt(smooth, 0, 0), 0xFF000000u);
    EXPECT_EQ(pixelAt(smooth, 7, 0), 0xFFFFFFFFu);
}

// Bitmaps showing one shared set of pixels: every kind of write makes the written bitmap take a
// copy of its own first, so neither the shared pixels nor the other bitmap ever change.
TEST(BitmapDataSharingTest, AWriteNeverReachesTheSharedPixels) {
    const std::vector<std::uint32_t> original = {0xFF102030u, 0xFF405060u, 0x80708090u,
                                                 0x00A0B0C0u, 0xFF000000u, 0xFFFFFFFFu};
    struct Write {
        const char* what;
        std::function<void(BitmapData&)> write;
    };
    auto square = make<BitmapData>(2, 2, true, argb(0xFFFF0000u));
    ByteArray bytes;
    const std::vector<Write> writes = {
        {"fillRect", [](BitmapData& b) { b.fillRect(b.get_rect(), argb(0xFF00FF00u)); }},
        {"setPixel", [](BitmapData& b) { b.setPixel(0, 0, 0x123456); }},
        {"setPixel32", [](BitmapData& b) { b.setPixel32(1, 1, argb(0x11223344u)); }},
        {"copyPixels",
         [&](BitmapData& b) { b.copyPixels(*square, square->get_rect(), Point(0, 0)); }},
        {"copyPixels from itself",
         [](BitmapData& b) { b.copyPixels(b, Rectangle(0, 0, 1, 1), Point(2, 1)); }},
        {"copyChannel",
         [&](BitmapData& b) { b.copyChannel(*square, square->get_rect(), Point(0, 0), 1, 4); }},
        {"draw", [&](BitmapData& b) { b.draw(*square); }},
        {"colorTransform",
         [](BitmapData& b) {
             b.colorTransform(b.get_rect(), ColorTransform(0.5, 0.5, 0.5, 1, 0, 0, 0, 0));
         }},
        {"setPixels",
         [&](BitmapData& b) {
             bytes.bytes() = {0xFF, 1, 2, 3};
             bytes.set_position(0);
             b.setPixels(Rectangle(0, 0, 1, 1), bytes);
         }},
        {"writable pixels()", [](BitmapData& b) { b.pixels()[0] = 0u; }},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        auto shared = std::make_shared<const std::vector<std::uint32_t>>(original);
        BitmapData written(0, 0), other(0, 0);
        written.sharePixels(3, 2, shared, false);
        other.sharePixels(3, 2, shared, false);
        ASSERT_TRUE(written.sharesPixels());
        EXPECT_EQ(std::as_const(written).pixels(), std::as_const(other).pixels())
            << "nothing copied yet";
        EXPECT_EQ(static_cast<std::uint32_t>(written.getPixel32(2, 0)), 0x80708090u);

        w.write(written);
        EXPECT_FALSE(written.sharesPixels());
        EXPECT_EQ(*shared, original);
        EXPECT_TRUE(other.sharesPixels());
        for (int i = 0; i < 6; ++i) EXPECT_EQ(pixelAt(other, i % 3, i / 3), original[i]) << i;
        int changed = 0;
        for (int i = 0; i < 6; ++i) changed += pixelAt(written, i % 3, i / 3) != original[i];
        EXPECT_GT(changed, 0) << "the write landed";
    }
}

TEST(BitmapDataSharingTest, KnownOpacityCopiesAndDropsBehaveAsWithOwnPixels) {
    auto opaquePixels = std::make_shared<const std::vector<std::uint32_t>>(4, 0xFF203040u);
    BitmapData b(0, 0);
    b.sharePixels(2, 2, opaquePixels, true);
    EXPECT_TRUE(b.allOpaque());
    b.setPixel32(0, 0, argb(0x10203040u));
    EXPECT_FALSE(b.allOpaque()) << "the write forgets what was known";

    BitmapData source(0, 0);
    source.sharePixels(2, 2, opaquePixels, true);
    const Ref<BitmapData> copy = source.clone();
    EXPECT_TRUE(copy->sharesPixels());
    copy->fillRect(copy->get_rect(), 0);
    EXPECT_EQ(pixelAt(source, 1, 1), 0xFF203040u);

    source.dispose();
    EXPECT_EQ(source.get_width(), 0);
    EXPECT_FALSE(source.hasPixels());
    EXPECT_EQ((*opaquePixels)[0], 0xFF203040u);

    // An opaque bitmap takes its own copy at once, to set every alpha.
    BitmapData opaque(0, 0, false);
    opaque.sharePixels(2, 2, std::make_shared<const std::vector<std::uint32_t>>(4, 0x00112233u),
                       false);
    EXPECT_FALSE(opaque.sharesPixels());
    EXPECT_EQ(pixelAt(opaque, 0, 0), 0xFF112233u);
    // Pixels of the wrong count leave an empty bitmap.
    BitmapData wrong(1, 1);
    wrong.sharePixels(3, 3, opaquePixels, true);
    EXPECT_FALSE(wrong.hasPixels());
}

namespace {

using PngBytes = std::vector<std::uint8_t>;

void appendBig32(PngBytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk: its length (the body's, unless another is given), type, body and checksum.
PngBytes pngChunk(const std::string& type, const std::string& body, std::uint32_t length) {
    PngBytes out;
    appendBig32(out, length);
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), body.begin(), body.end());
    const std::string summed = type + body;
    appendBig32(out,
                static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(summed.data()),
                                                   static_cast<uInt>(summed.size()))));
    return out;
}

PngBytes pngChunk(const std::string& type, const std::string& body) {
    return pngChunk(type, body, static_cast<std::uint32_t>(body.size()));
}

// zlib's stream of the text, as a compressed text chunk holds it.
std::string zlibStream(const std::string& text) {
    uLongf size = ::compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    ::compress(reinterpret_cast<Bytef*>(out.data()), &size,
               reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()));
    out.resize(size);
    return out;
}

// A 3 x 2 picture of distinct colours.
const std::uint32_t PNG_PIXELS[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                    0x80FFFFFFu, 0xFF123456u, 0x00000000u};

PngBytes smallPicture() { return PngCodec::encode(PNG_PIXELS, 3, 2, 3, true); }

// The picture with `extra` put in after its header chunk (before the image data), or before
// its end chunk (after the image data).
constexpr std::size_t AFTER_HEADER = 33;
PngBytes withChunk(const PngBytes& extra, bool beforeTheImageData = true) {
    PngBytes png = smallPicture();
    const std::size_t at = beforeTheImageData ? AFTER_HEADER : png.size() - 12;
    png.insert(png.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
    return png;
}

// The signature and a header for 300 x 100 RGBA, then a chunk that claims `length` bytes,
// filled up to 141 bytes in all.
PngBytes claimingChunk(const std::string& type, std::uint32_t length) {
    PngBytes png = smallPicture();
    png.resize(AFTER_HEADER);
    png[16 + 2] = 0x01, png[16 + 3] = 0x2C;  // width 300 (was 3)
    png[20 + 3] = 100;                       // height 100 (was 2)
    const std::string summed(png.begin() + 12, png.begin() + 29);
    const auto crc = static_cast<std::uint32_t>(::crc32(
        0, reinterpret_cast<const Bytef*>(summed.data()), static_cast<uInt>(summed.size())));
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    const PngBytes claim = pngChunk(type, "Comment", length);
    png.insert(png.end(), claim.begin(), claim.end());
    png.resize(141, 0);
    return png;
}

// A colour profile chunk holding the profile, packed, under the name.
PngBytes profileChunk(const std::string& profile, const std::string& name = "sRGB IEC61966-2.1") {
    return pngChunk("iCCP", name + "\0\0"s + zlibStream(profile));
}

// A colour profile chunk that libpng reads up to taking memory for the `stated` bytes: the start
// of a profile stating them, under the longest name, as libpng reads a chunk's first 81 bytes
// for the name, its end and the method, and wants 11 more.
PngBytes profileStatingChunk(std::uint32_t stated) {
    return profileChunk(picturetest::profileStating(stated), std::string(79, 'n'));
}

std::string problemOf(const PngBytes& png, PngCodec::Image& image) {
    std::string problem;
    EXPECT_FALSE(PngCodec::decode(png.data(), png.size(), image, &problem));
    return problem;
}

// libpng takes memory for the whole stated length of a chunk before the image data before it
// reads the chunk, and only warns when the length is over its own limit: 2 GiB for a text chunk
// in a file of 141 bytes, zeroed, on every read. Such a chunk is refused before libpng sees it.
TEST(PngCodecTest, AChunkBeforeTheImageDataThatRunsPastTheEndIsRefusedBeforeItIsRead) {
    struct Case {
        std::string type;
        std::uint32_t length;
        std::string problem;
    };
    const std::string past = " chunk runs past the end of the file (to byte ";
    const Case cases[] = {
        {"tEXt", 0x7FFFFFFF, "is damaged: its \"tEXt\"" + past + "2147483692 of 141)"},
        {"zTXt", 0x7FFFFFFF, "is damaged: its \"zTXt\"" + past + "2147483692 of 141)"},
        {"iTXt", 0x7FFFFFFF, "is damaged: its \"iTXt\"" + past + "2147483692 of 141)"},
        {"sPLT", 0x7FFFFFFF, "is damaged: its \"sPLT\"" + past + "2147483692 of 141)"},
        // A length beyond PNG's own bound, and a chunk whose checksum is cut off.
        {"tEXt", 0xFFFFFFFF, "is damaged: its \"tEXt\"" + past + "4294967340 of 141)"},
        {"tEXt", 97, "is damaged: its \"tEXt\"" + past + "142 of 141)"},
        {std::string("t\x01Xt", 4), 1 << 30,
         "is damaged: its \"t\\x01Xt\"" + past + "1073741869 of 141)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        PngCodec::Image image;
        EXPECT_EQ(problemOf(claimingChunk(c.type, c.length), image), c.problem);
        EXPECT_TRUE(image.pixels.empty());
    }
    // The last byte back: the chunk fits, and the picture is refused only for its missing
    // image data.
    PngBytes whole = claimingChunk("tEXt", 96);
    PngCodec::Image image;
    EXPECT_EQ(problemOf(whole, image), PngCodec::NOT_PNG);
}

// What fits in the file is libpng's to read, as before: text chunks before the image data, and
// anything after it (which libpng does not read), even a chunk cut short there.
TEST(PngCodecTest, ChunksThatFitOrFollowTheImageDataLeaveThePictureAsItWas) {
    const PngBytes cutAfter = [] {
        PngBytes png = withChunk(pngChunk("tEXt", "Comment\0after"s), false);
        png.resize(png.size() - 14);
        return png;
    }();
    struct Case {
        const char* name;
        PngBytes png;
    };
    const Case cases[] = {
        {"plain", smallPicture()},
        {"text", withChunk(pngChunk("tEXt", "Title\0VORNAK"s))},
        {"compressed text", withChunk(pngChunk("zTXt", "Title\0\0"s + zlibStream("VORNAK")))},
        {"international text", withChunk(pngChunk("iTXt", "Title\0\0\0en\0Title\0VORNAK"s))},
        {"colour profile", withChunk(pngChunk("iCCP", "Profile\0\0"s + zlibStream("profile")))},
        {"the sRGB profile", withChunk(profileChunk(picturetest::standardSrgbProfile()))},
        {"a colour profile of no bytes", withChunk(pngChunk("iCCP", ""))},
        {"a colour profile whose name has no end",
         withChunk(pngChunk("iCCP", std::string(90, 'n')))},
        {"a colour profile cut short",
         withChunk(pngChunk(
             "iCCP", "Profile\0\0"s + zlibStream(picturetest::profileStating(3024)).substr(0, 4)))},
        {"time", withChunk(pngChunk("tIME", "\x07\xE8\x01\x02\x03\x04\x05"s))},
        {"a claim after the image data", withChunk(pngChunk("tEXt", "Comment", 0x7FFFFFFF), false)},
        {"cut short after the image data", cutAfter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngCodec::Image image;
        std::string problem;
        ASSERT_TRUE(PngCodec::decode(c.png.data(), c.png.size(), image, &problem)) << problem;
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(image.pixels,
                  std::vector<std::uint32_t>(std::begin(PNG_PIXELS), std::end(PNG_PIXELS)));
    }
}

// The chunks the pixels depend on are still read: the small picture's colours are sRGB (its chunk
// right after the header says so); stated as linear instead (a gamma of 1.0), its mid-tones
// come out brighter once converted to sRGB.
TEST(PngCodecTest, GammaBeforeTheImageDataIsStillRead) {
    PngBytes linear = smallPicture();
    const auto srgb = linear.begin() + AFTER_HEADER;
    ASSERT_EQ(std::string(srgb + 4, srgb + 8), "sRGB");
    linear.erase(srgb, srgb + 13);
    const PngBytes gamma = pngChunk("gAMA", "\x00\x01\x86\xA0"s);  // 100000
    linear.insert(linear.begin() + AFTER_HEADER, gamma.begin(), gamma.end());
    PngCodec::Image image;
    std::string problem;
    ASSERT_TRUE(PngCodec::decode(linear.data(), linear.size(), image, &problem)) << problem;
    ASSERT_EQ(image.pixels.size(), std::size(PNG_PIXELS));
    EXPECT_EQ(image.pixels[0], PNG_PIXELS[0]);  // full red stays
    EXPECT_GT(image.pixels[4] & 0xFF, PNG_PIXELS[4] & 0xFF);
}

PngBytes concatenated(std::initializer_list<PngBytes> parts) {
    PngBytes all;
    for (const PngBytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A 1 x 1 picture of 16-bit RGB samples, mid-grey (0x8000 each), with `chunks` between its
// header and its image data.
PngBytes sixteenBitMidGrey(const PngBytes& chunks) {
    const PngBytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return concatenated({signature, pngChunk("IHDR", "\0\0\0\1\0\0\0\1\x10\2\0\0\0"s), chunks,
                         pngChunk("IDAT", zlibStream("\0\x80\0\x80\0\x80\0"s)),
                         pngChunk("IEND", "")});
}

// libpng takes 16-bit samples for linear light unless a chunk before the image data says how they
// are encoded: an sRGB chunk, or a colour profile that it knows for a standard sRGB one. So the
// first colour profile is read when it states no more than the budget; later ones are not, as
// libpng reads only the first either way. Mid-grey comes out 0x80 from sRGB, lighter from linear.
// (A grey picture never takes an sRGB profile: libpng refuses RGB profiles on grey samples.)
TEST(PngCodecTest, SixteenBitColoursAreReadThroughTheirFirstColourProfile) {
    constexpr std::uint32_t FROM_SRGB = 0xFF808080u, FROM_LINEAR = 0xFFBABABAu;
    const PngBytes srgbProfile = profileChunk(picturetest::standardSrgbProfile());
    const PngBytes overTheBudget = profileStatingChunk(PngCodec::MAX_PROFILE_BYTES + 4);
    struct Case {
        const char* name;
        PngBytes chunks;
        std::uint32_t grey;
    };
    const Case cases[] = {
        {"no colour chunk", {}, FROM_LINEAR},
        {"the sRGB chunk", pngChunk("sRGB", "\0"s), FROM_SRGB},
        {"the sRGB profile", srgbProfile, FROM_SRGB},
        {"text, the sRGB profile, then a profile over the budget",
         concatenated({pngChunk("tEXt", "Title\0VORNAK"s), srgbProfile, overTheBudget}), FROM_SRGB},
        {"a profile over the budget, then the sRGB profile",
         concatenated({overTheBudget, srgbProfile}), FROM_LINEAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PngBytes png = sixteenBitMidGrey(c.chunks);
        PngCodec::Image image;
        std::string problem;
        ASSERT_TRUE(PngCodec::decode(png.data(), png.size(), image, &problem)) << problem;
        ASSERT_EQ(image.pixels.size(), 1u);
        EXPECT_EQ(image.pixels[0], c.grey) << std::hex << image.pixels[0];
    }
}

// Leaving chunks out takes a copy of the file; when its memory cannot be had, the picture is
// refused, saying so, as when its pixels' cannot.
TEST(PngCodecTest, NoMemoryForTheCopyWithoutTheTextIsARefusal) {
#ifdef KS_HEAP_OF_THE_SANITIZER
    GTEST_SKIP() << "this build's heap cannot be made to refuse";
#else
    const PngBytes png = withChunk(pngChunk("tEXt", "Comment\0"s + std::string(2 << 20, 'x')));
    PngCodec::Image image;
    const benchalloc::RefusedAbove shortOfMemory(1 << 20);
    EXPECT_EQ(problemOf(png, image),
              "not enough memory to read its " + std::to_string(png.size()) + " bytes");
#endif
}

// A compressed text chunk of the kind ("zTXt" or "iTXt") whose text is `bytes` zeros.
PngBytes packedTextChunk(const std::string& type, std::size_t bytes) {
    const std::string packed = zlibStream(std::string(bytes, '\0'));
    return pngChunk(type, type == "zTXt" ? "Comment\0\0"s + packed : "Comment\0\1\0\0\0"s + packed);
}

// The small picture with `count` such chunks before its image data.
PngBytes withPackedText(const std::string& type, int count, std::size_t bytes) {
    const PngBytes chunk = packedTextChunk(type, bytes);
    PngBytes extra;
    for (int i = 0; i < count; ++i) extra.insert(extra.end(), chunk.begin(), chunk.end());
    return withChunk(extra);
}

// The heap bytes that decoding the picture takes, all libraries included.
long long bytesToDecode(const PngBytes& png) {
    const auto decode = [](const std::string& bytes) {
        PngCodec::Image image;
        std::string problem;
        EXPECT_TRUE(PngCodec::decode(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     bytes.size(), image, &problem))
            << problem;
        EXPECT_EQ(image.pixels,
                  std::vector<std::uint32_t>(std::begin(PNG_PIXELS), std::end(PNG_PIXELS)));
    };
    return testsupport::measure(decode, std::string(png.begin(), png.end())).allocatedBytes;
}

// libpng unpacks every compressed text chunk before the image data, up to 8 MB each, and keeps
// the text until the picture is done: a 4 x 4 picture of 771 KB took 1.5 GB to open. The text is
// never read, so the chunks are left out before libpng sees them, and a picture with four times
// the chunks costs little more than its added bytes.
TEST(PngCodecTest, CompressedTextCostsNoMoreThanItsBytes) {
    if (!testsupport::allocationsCounted()) GTEST_SKIP() << "allocations are not counted";
    constexpr std::size_t UNPACKED = 1 << 20;
    for (const std::string type : {"zTXt", "iTXt"}) {
        SCOPED_TRACE(type);
        const PngBytes few = withPackedText(type, 25, UNPACKED);
        const PngBytes many = withPackedText(type, 100, UNPACKED);
        const long long fewBytes = bytesToDecode(few), manyBytes = bytesToDecode(many);
        EXPECT_LE(manyBytes, fewBytes + 2 * static_cast<long long>(many.size() - few.size()))
            << few.size() << " bytes took " << fewBytes << ", " << many.size() << " bytes took "
            << manyBytes;
    }
}

// libpng takes memory for the whole length that a colour profile states, zeroed, as soon as the
// profile's header passes its checks, and trusts the length up to its own limit of 8,000,000
// bytes: a chunk of 150 bytes would cost 8 MB on every read. A profile that states more
// than the budget is left out, having cost less than the budget (its first bytes unpacked).
TEST(PngCodecTest, AColourProfileStatingMoreThanTheBudgetCostsLessThanIt) {
    if (!testsupport::allocationsCounted()) GTEST_SKIP() << "allocations are not counted";
    const long long plain = bytesToDecode(smallPicture());
    for (const std::uint32_t stated : {PngCodec::MAX_PROFILE_BYTES + 4, 7'999'996u}) {
        const PngBytes png = withChunk(profileStatingChunk(stated));
        SCOPED_TRACE(std::to_string(stated) + " bytes stated in a chunk of " +
                     std::to_string(png.size() - smallPicture().size()));
        EXPECT_LT(bytesToDecode(png) - plain, PngCodec::MAX_PROFILE_BYTES);
    }
}

}  // namespace
