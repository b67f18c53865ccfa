/*
 * Static bitmap helpers that work pixel by pixel on 32-bit ARGB values. merge clips a source
 * rectangle against both bitmaps and then blends each channel with its own weight out of 256.
 * compare builds a bitmap of per-channel differences, and replaceColor swaps one exact colour.
 * addSpacing and generateRotations lay frames or rotated copies of a brush out in a grid, and
 * refuse any result whose side falls outside 1..16384.
 */
#include "engine/graphics/util/KsBitmapDataUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdint>

#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

namespace {

// floor(v + 0.5) sends 2.5 to 3 and -2.5 to -2.
int roundHalfUp(double value) { return platform::toInt(std::floor(value + 0.5)); }

// Shift 24 picks alpha, 16 red, 8 green and 0 blue.
int channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// This is a weighted mean with integer division: a multiplier of 128 with source 200 and dest 100
// gives (25600 + 12800) / 256 = 150. The clamp holds multipliers outside 0..256 to a byte.
int blend(int multiplier, int source, int dest) {
    return std::clamp((multiplier * source + (256 - multiplier) * dest) / 256, 0, 255);
}

// A channel difference taken modulo 256.
std::uint32_t difference(std::uint32_t a, std::uint32_t b, int shift) {
    // For example, channels 10 and 20 give -10 & 0xFF = 246.
    return static_cast<std::uint32_t>((channel(a, shift) - channel(b, shift)) & 0xFF);
}

// The largest side a generated bitmap may take; beyond it the request is refused.
constexpr int MAX_SIDE = 16384;

bool sensibleSize(double width, double height) {
    return width >= 1 && height >= 1 && width <= MAX_SIDE && height <= MAX_SIDE;
}

}  // namespace

// The merge and getMemorySize wrappers take nullable references and do nothing or return 0 on
// null. replaceColor's wrapper turns an absent result into an empty Dynamic.
void KsBitmapDataUtil::registerClass() {
    using U = KsBitmapDataUtil;
    using platform::Dynamic;
    platform::ClassInfo::define<U>("kestrel.util.KsBitmapDataUtil")
        .staticMethod(
            "merge",
            +[](platform::Ref<platform::BitmapData> source, platform::Ref<platform::Rectangle> rect,
                platform::Ref<platform::BitmapData> dest, platform::Ref<platform::Point> point,
                int red, int green, int blue, int alpha) {
                if (source && rect && dest && point)
                    merge(*source, *rect, *dest, *point, red, green, blue, alpha);
            })
        .staticMethod("mergeColorComponent", &U::mergeColorComponent)
        .staticMethod("compare", &U::compare)
        .staticMethod(
            "getMemorySize",
            +[](platform::Ref<platform::BitmapData> bitmap) {
                return bitmap ? getMemorySize(*bitmap) : 0.0;
            })
        .staticMethod(
            "replaceColor",
            +[](platform::Ref<platform::BitmapData> bitmap, int color, int newColor,
                bool fetchPositions) -> Dynamic {
                if (!bitmap) return Dynamic();
                auto changed = replaceColor(*bitmap, color, newColor, fetchPositions);
                if (!changed) return Dynamic();
                return platform::Convert<std::vector<platform::Ref<KsPoint>>>::to(*changed);
            },
            {Dynamic(false)})
        .staticMethod("addSpacing", &U::addSpacing, {Dynamic()})
        .staticMethod("generateRotations", &U::generateRotations,
                      {Dynamic(16), Dynamic(false), Dynamic(false)});
}

// Clipping edits the caller's rectangle and point, so both must be usable as scratch.
void KsBitmapDataUtil::merge(platform::BitmapData& sourceBitmapData,
                             platform::Rectangle& sourceRect, platform::BitmapData& destBitmapData,
                             platform::Point& destPoint, int redMultiplier, int greenMultiplier,
                             int blueMultiplier, int alphaMultiplier) {
    const int sourceWidth = sourceBitmapData.get_width();
    const int sourceHeight = sourceBitmapData.get_height();
    const int destWidth = destBitmapData.get_width();
    const int destHeight = destBitmapData.get_height();
    platform::Rectangle& r = sourceRect;
    platform::Point& p = destPoint;
    // These are early outs: the target starts past the destination, or the source rectangle lies
    // wholly outside the source.
    if (p.x >= destWidth || p.y >= destHeight || r.x >= sourceWidth || r.y >= sourceHeight ||
        r.x + r.width <= 0 || r.y + r.height <= 0)
        return;

    // Each fix can move the other side: pulling r.x from -5 to 0 pushes p.x right by 5 and narrows
    // the width by 5, and p.x = -3 moves r.x right by 3. The loop repeats until no edge is
    // negative or past the source.
    while (r.x + r.width > sourceWidth || r.y + r.height > sourceHeight || r.x < 0 || r.y < 0 ||
           p.x < 0 || p.y < 0) {
        if (r.x + r.width > sourceWidth) r.width = sourceWidth - r.x;
        if (r.y + r.height > sourceHeight) r.height = sourceHeight - r.y;
        if (r.x < 0) {
            p.x -= r.x;
            r.width += r.x;
            r.x = 0;
        }
        if (r.y < 0) {
            p.y -= r.y;
            r.height += r.y;
            r.y = 0;
        }
        // A point pushed past the destination leaves nothing to draw.
        if (p.x >= destWidth || p.y >= destHeight) return;
        if (p.x < 0) {
            r.x -= p.x;
            r.width += p.x;
            p.x = 0;
        }
        if (p.y < 0) {
            r.y -= p.y;
            r.height += p.y;
            p.y = 0;
        }
    }
    // Clipping can shrink the rectangle to nothing.
    if (r.width <= 0 || r.height <= 0) return;

    // Fractional rectangles are rounded only after clipping, so the clipping works on the exact
    // values.
    const int x = roundHalfUp(r.x), y = roundHalfUp(r.y);
    const int width = roundHalfUp(r.width), height = roundHalfUp(r.height);
    const int px = roundHalfUp(p.x), py = roundHalfUp(p.y);
    // Locking around the whole pixel loop keeps each setPixel32 from being treated as a separate
    // update.
    destBitmapData.lock();
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            // Reads outside either bitmap give 0 and writes outside are ignored.
            auto s = static_cast<std::uint32_t>(sourceBitmapData.getPixel32(x + i, y + j));
            auto d = static_cast<std::uint32_t>(destBitmapData.getPixel32(px + i, py + j));
            std::uint32_t out =
                static_cast<std::uint32_t>(blend(alphaMultiplier, channel(s, 24), channel(d, 24)))
                    << 24 |
                static_cast<std::uint32_t>(blend(redMultiplier, channel(s, 16), channel(d, 16)))
                    << 16 |
                static_cast<std::uint32_t>(blend(greenMultiplier, channel(s, 8), channel(d, 8)))
                    << 8 |
                static_cast<std::uint32_t>(blend(blueMultiplier, channel(s, 0), channel(d, 0)));
            destBitmapData.setPixel32(px + i, py + j, static_cast<int>(out));
        }
    }
    destBitmapData.unlock();
}

// Works like one channel of merge, but with double arithmetic and no clamp, so multipliers outside
// 0..256 can give values outside a byte.
int KsBitmapDataUtil::mergeColorComponent(int source, int dest, int multiplier) {
    return platform::toInt((static_cast<double>(source) * multiplier +
                            static_cast<double>(dest) * (256 - multiplier)) /
                           256);
}

// The same reference twice, or a null on either side, counts as equal.
platform::Dynamic KsBitmapDataUtil::compare(const platform::Ref<platform::BitmapData>& Bitmap1,
                                            const platform::Ref<platform::BitmapData>& Bitmap2) {
    if (Bitmap1 == Bitmap2) return platform::Dynamic(0);
    if (!Bitmap1 || !Bitmap2) return platform::Dynamic(0);
    if (Bitmap1->get_width() != Bitmap2->get_width()) return platform::Dynamic(-3);
    if (Bitmap1->get_height() != Bitmap2->get_height()) return platform::Dynamic(-4);

    const int width = Bitmap1->get_width(), height = Bitmap1->get_height();
    auto result = platform::make<platform::BitmapData>(width, height, true, 0);
    bool different = false;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            auto a = static_cast<std::uint32_t>(Bitmap1->getPixel32(x, y));
            auto b = static_cast<std::uint32_t>(Bitmap2->getPixel32(x, y));
            if (a == b) continue;
            different = true;
            // If any colour channel differs, the pixel is opaque with the colour differences:
            // 0xFF102030 against 0xFF0F2030 gives 0xFF010000. If only alpha differs, it is white
            // with the alpha difference: 0x80FFFFFF against 0x40FFFFFF gives 0x40FFFFFF.
            std::uint32_t rgb =
                difference(a, b, 16) << 16 | difference(a, b, 8) << 8 | difference(a, b, 0);
            std::uint32_t out =
                rgb != 0 ? (0xFF000000u | rgb) : (difference(a, b, 24) << 24 | 0xFFFFFFu);
            result->setPixel32(x, y, static_cast<int>(out));
        }
    }
    // Identical pixels leave the transparent bitmap unused, and 0 is returned instead.
    if (!different) return platform::Dynamic(0);
    return platform::Dynamic(result);
}

// Counts four bytes a pixel whatever the transparency, so 100x50 gives 20000.
double KsBitmapDataUtil::getMemorySize(const platform::BitmapData& bitmapData) {
    return static_cast<double>(bitmapData.get_width()) * bitmapData.get_height() * 4;
}

std::optional<std::vector<platform::Ref<KsPoint>>> KsBitmapDataUtil::replaceColor(
    platform::BitmapData& bitmapData, int color, int newColor, bool fetchPositions) {
    std::optional<std::vector<platform::Ref<KsPoint>>> positions;
    if (fetchPositions) positions.emplace();
    bool changed = false;
    bitmapData.lock();
    for (int y = 0; y < bitmapData.get_height(); ++y) {
        for (int x = 0; x < bitmapData.get_width(); ++x) {
            // The match is on the full 32-bit value, alpha included.
            if (bitmapData.getPixel32(x, y) != color) continue;
            bitmapData.setPixel32(x, y, newColor);
            changed = true;
            if (fetchPositions) positions->push_back(KsPoint::get(x, y));
        }
    }
    bitmapData.unlock();
    // Without fetchPositions, an empty list is the only sign that something changed.
    if (changed && !positions) positions.emplace();
    return positions;
}

platform::Ref<platform::BitmapData> KsBitmapDataUtil::addSpacing(
    const platform::Ref<platform::BitmapData>& bitmapData, const platform::Ref<KsPoint>& frameSize,
    const platform::Ref<KsPoint>& spacing, platform::Ref<KsRect> region) {
    // The region defaults to the whole bitmap.
    if (!bitmapData || !frameSize || !spacing) return nullptr;
    if (!region)
        region = platform::make<KsRect>(0, 0, bitmapData->get_width(), bitmapData->get_height());
    const int frameWidth = platform::toInt(frameSize->x);
    const int frameHeight = platform::toInt(frameSize->y);
    // A frame narrower than one pixel would make the grid's size a division by zero.
    if (frameWidth < 1 || frameHeight < 1) return nullptr;
    // Partial frames at the region's right or bottom are dropped.
    const int columns = platform::toInt(region->width / frameWidth);
    const int rows = platform::toInt(region->height / frameHeight);
    // There is one gap fewer than frames: a 96x32 region of 32x32 frames spaced by (4, 0) makes 3
    // columns, 1 row and a 104x32 result, with frames at x 0, 36 and 72.
    const double width = (columns - 1) * spacing->x + region->width;
    const double height = (rows - 1) * spacing->y + region->height;
    if (!sensibleSize(width, height)) return nullptr;

    auto result = platform::make<platform::BitmapData>(platform::toInt(width),
                                                       platform::toInt(height), true, 0);
    platform::Rectangle source;
    platform::Point target;
    result->lock();
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            source.setTo(i * frameWidth + region->x, j * frameHeight + region->y, frameWidth,
                         frameHeight);
            target.setTo(i * (frameWidth + spacing->x), j * (frameHeight + spacing->y));
            result->copyPixels(*bitmapData, source, target);
        }
    }
    result->unlock();
    return result;
}

platform::Ref<platform::BitmapData> KsBitmapDataUtil::generateRotations(
    const platform::Ref<platform::BitmapData>& brush, int rotations, bool antialiasing,
    bool autoBuffer) {
    if (!brush) return nullptr;
    // Clamping to 1 keeps rows at least 1, so the division for columns never divides by zero.
    rotations = std::max(rotations, 1);
    int cell = std::max(brush->get_width(), brush->get_height());
    // A square turned 45° needs about 1.414 times its side; 1.5 leaves room for that.
    if (autoBuffer) cell = platform::toInt(cell * 1.5);
    // Rows are the square root cut down, and columns cover the rest: 16 gives 4x4, and 10 gives 3
    // rows of 4.
    const int rows = platform::toInt(std::sqrt(static_cast<double>(rotations)));
    const int columns = platform::toInt(std::ceil(static_cast<double>(rotations) / rows));
    const double step = 360.0 / rotations;
    if (!sensibleSize(static_cast<double>(cell) * columns, static_cast<double>(cell) * rows))
        return nullptr;

    auto result = platform::make<platform::BitmapData>(cell * columns, cell * rows, true, 0);
    // The matrix from KsMatrix::matrix() is reset to identity for every cell, so what it held
    // before does not matter.
    KsMatrix& matrix = *KsMatrix::matrix();
    const int halfBrushWidth = platform::toInt(brush->get_width() * 0.5);
    const int halfBrushHeight = platform::toInt(brush->get_height() * 0.5);
    const int halfCell = platform::toInt(cell * 0.5);
    double angle = 0;
    int centerY = halfCell;
    for (int row = 0; row < rows; ++row) {
        int centerX = halfCell;
        for (int column = 0; column < columns; ++column) {
            matrix.identity();
            // The brush's centre is moved to the origin, turned by the running angle in radians,
            // and then moved to the cell centre.
            matrix.translate(-halfBrushWidth, -halfBrushHeight);
            matrix.rotate(angle * std::numbers::pi / 180);
            matrix.translate(centerX, centerY);
            angle += step;
            result->draw(*brush, &matrix, nullptr, platform::BlendMode::NORMAL, nullptr,
                         antialiasing);
            centerX += cell;
        }
        centerY += cell;
    }
    return result;
}

}  // namespace kestrel
