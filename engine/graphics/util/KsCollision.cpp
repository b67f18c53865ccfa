/*
 * Tests sprite overlap pixel by pixel, tests a single point against a sprite, and builds four wall
 * blocks around a camera. pixelPerfectCheck puts both sprites in screen space, intersects their
 * boxes, reads each frame's alpha over the shared area, and for turned sprites draws temporary
 * rotated copies taken from and given back to the bitmap pool. Its points, matrices and rectangles
 * are function-level statics shared by every call and exposed by name, so each call overwrites
 * what the last one left there.
 */
#include "engine/graphics/util/KsCollision.h"

#include <cmath>
#include <cstdint>

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/core/KsSprite.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/extras/tile/KsTileblock.h"
#include "engine/graphics/util/KsBitmapDataPool.h"
#include "engine/math/KsMath.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

namespace {

constexpr double COLLISION_PI = 3.141592653589793;

using platform::toInt;

// floor and then toInt, so -0.5 gives -1 rather than 0.
int floorInt(double value) { return toInt(std::floor(value)); }

// The sprite's frame position on the camera's screen.
void screenPosition(platform::Point& point, const KsSprite& sprite, const KsCamera* camera) {
    // With no camera or no scroll the sprite is not shifted, and a missing scroll factor counts as
    // 1.
    double scrollX = camera != nullptr && camera->scroll ? camera->scroll->x : 0;
    double scrollY = camera != nullptr && camera->scroll ? camera->scroll->y : 0;
    double factorX = sprite.scrollFactor ? sprite.scrollFactor->x : 1;
    double factorY = sprite.scrollFactor ? sprite.scrollFactor->y : 1;
    double offsetX = sprite.offset ? sprite.offset->x : 0;
    double offsetY = sprite.offset ? sprite.offset->y : 0;
    // The scroll is scaled and cut to an integer: x 100, scroll 50 and factor 0.5 give 100 - 25 -
    // offset.
    point.x = sprite.x - toInt(scrollX * factorX) - offsetX;
    point.y = sprite.y - toInt(scrollY * factorY) - offsetY;
}

// With rotation: a square centred on the origin, wide enough for the frame in any turn.
void rotatedBox(platform::Rectangle& bounds, platform::Point& center,
                const platform::Point& position, const KsSprite& sprite) {
    center.x = sprite.origin ? sprite.origin->x : 0;
    center.y = sprite.origin ? sprite.origin->y : 0;
    // The radius is the distance from the frame's corner to its origin. Origin (16, 12) gives
    // radius 20 and a 40x40 box starting at position + (-4, -8).
    double radius = std::sqrt(center.x * center.x + center.y * center.y);
    bounds.setTo(position.x + center.x - radius, position.y + center.y - radius, 2 * radius,
                 2 * radius);
}

// The frame pixels drawn turned about the origin into a pooled bitmap of the box's size.
platform::Ref<platform::BitmapData> rotatedTestBitmap(const KsSprite& sprite,
                                                      const platform::Point& center,
                                                      const platform::Rectangle& box) {
    KsMatrix& matrix = KsCollision::testMatrix();
    // The frame's origin is moved to 0, turned by the sprite's angle in degrees, and then placed
    // at the box's centre.
    matrix.identity();
    matrix.translate(-center.x, -center.y);
    matrix.rotate(sprite.angle * COLLISION_PI / 180);
    matrix.translate(box.width * 0.5, box.height * 0.5);
    // The caller owns the pooled bitmap and must give it back. It is cleared to transparent first,
    // so old pixels cannot count as hits, and without framePixels it stays empty.
    auto bitmap = KsBitmapDataPool::get(floorInt(box.width), floorInt(box.height), true, 0);
    if (sprite.framePixels)
        bitmap->draw(*sprite.framePixels, &matrix, nullptr, platform::BlendMode::NORMAL, nullptr,
                     false);
    return bitmap;
}

// The alpha of a pixel of the overlap inside a test bitmap; transparent outside the bitmap.
int alphaAt(const platform::BitmapData* bitmap, const platform::Rectangle& area, int index,
            int width) {
    if (bitmap == nullptr) return 0;
    // Indices run row by row across the overlap: width 5 and index 7 read (2, 1) past the area's
    // corner.
    int x = toInt(area.x) + index % width;
    int y = toInt(area.y) + index / width;
    return static_cast<int>((static_cast<std::uint32_t>(bitmap->getPixel32(x, y)) >> 24) & 0xFF);
}

}  // namespace

// Each accessor makes its object on first use and returns the same one afterwards.
platform::Point& KsCollision::pointA() {
    static platform::Ref<platform::Point> point = platform::make<platform::Point>();
    return *point;
}

platform::Point& KsCollision::pointB() {
    static platform::Ref<platform::Point> point = platform::make<platform::Point>();
    return *point;
}

platform::Point& KsCollision::centerA() {
    static platform::Ref<platform::Point> point = platform::make<platform::Point>();
    return *point;
}

platform::Point& KsCollision::centerB() {
    static platform::Ref<platform::Point> point = platform::make<platform::Point>();
    return *point;
}

KsMatrix& KsCollision::matrixA() {
    static platform::Ref<KsMatrix> matrix = platform::make<KsMatrix>();
    return *matrix;
}

KsMatrix& KsCollision::matrixB() {
    static platform::Ref<KsMatrix> matrix = platform::make<KsMatrix>();
    return *matrix;
}

KsMatrix& KsCollision::testMatrix() {
    static platform::Ref<KsMatrix> matrix = platform::make<KsMatrix>();
    return *matrix;
}

platform::Rectangle& KsCollision::boundsA() {
    static platform::Ref<platform::Rectangle> rect = platform::make<platform::Rectangle>();
    return *rect;
}

platform::Rectangle& KsCollision::boundsB() {
    static platform::Ref<platform::Rectangle> rect = platform::make<platform::Rectangle>();
    return *rect;
}

// The shared scratch objects are handed out by reference to their addresses, so writes from
// outside change what these functions use. The defaults are an AlphaTolerance of 1, the global
// camera, and false for createCameraWall's last argument.
void KsCollision::registerClass() {
    using C = KsCollision;
    using platform::Dynamic;
    // One binding a line: the formatter would split each `+[]` lambda away from its name.
    // clang-format off
    platform::ClassInfo::define<C>("kestrel.util.KsCollision")
        .staticProperty("pointA", +[] { return platform::Ref<platform::Point>(&pointA()); })
        .staticProperty("pointB", +[] { return platform::Ref<platform::Point>(&pointB()); })
        .staticProperty("centerA", +[] { return platform::Ref<platform::Point>(&centerA()); })
        .staticProperty("centerB", +[] { return platform::Ref<platform::Point>(&centerB()); })
        .staticProperty("matrixA", +[] { return platform::Ref<KsMatrix>(&matrixA()); })
        .staticProperty("matrixB", +[] { return platform::Ref<KsMatrix>(&matrixB()); })
        .staticProperty("testMatrix", +[] { return platform::Ref<KsMatrix>(&testMatrix()); })
        .staticProperty("boundsA", +[] { return platform::Ref<platform::Rectangle>(&boundsA()); })
        .staticProperty("boundsB", +[] { return platform::Ref<platform::Rectangle>(&boundsB()); })
        .staticMethod("pixelPerfectCheck", &C::pixelPerfectCheck, {Dynamic(1), Dynamic()})
        .staticMethod("pixelPerfectPointCheck", &C::pixelPerfectPointCheck, {Dynamic(1)})
        .staticMethod("createCameraWall", &C::createCameraWall, {Dynamic(false)});
    // clang-format on
}

bool KsCollision::pixelPerfectCheck(const platform::Ref<KsSprite>& Contact,
                                    const platform::Ref<KsSprite>& Target, int AlphaTolerance,
                                    platform::Ref<KsCamera> Camera) {
    if (!Contact || !Target) return false;
    KsSprite& a = *Contact;
    KsSprite& b = *Target;
    // If either sprite is turned, both use rotated boxes and test bitmaps.
    const bool considerRotation = a.angle != 0 || b.angle != 0;
    if (!Camera) Camera = KsG::camera;

    platform::Point& positionA = pointA();
    platform::Point& positionB = pointB();
    platform::Rectangle& boxA = boundsA();
    platform::Rectangle& boxB = boundsB();
    screenPosition(positionA, a, Camera.get());
    screenPosition(positionB, b, Camera.get());
    if (considerRotation) {
        rotatedBox(boxA, centerA(), positionA, a);
        rotatedBox(boxB, centerB(), positionB, b);
    } else {
        boxA.setTo(positionA.x, positionA.y, a.frameWidth, a.frameHeight);
        boxB.setTo(positionB.x, positionB.y, b.frameWidth, b.frameHeight);
    }

    platform::Rectangle overlap = boxA.intersection(boxB);
    // An overlap thinner than one pixel cannot hold a whole pixel to test.
    if (overlap.width <= 0 || overlap.height <= 0 || overlap.width < 1 || overlap.height < 1)
        return false;

    KsMatrix& offsetA = matrixA();
    KsMatrix& offsetB = matrixB();
    offsetA.identity();
    // The negative offset of the overlap inside each box is stored here and read back below.
    offsetA.translate(-(overlap.x - boxA.x), -(overlap.y - boxA.y));
    offsetB.identity();
    offsetB.translate(-(overlap.x - boxB.x), -(overlap.y - boxB.y));

    // The frames are recalculated before their pixels are read, so the test sees the current
    // animation frame.
    a.calcFrame(true);
    b.calcFrame(true);
    platform::Ref<platform::BitmapData> testA = a.framePixels;
    platform::Ref<platform::BitmapData> testB = b.framePixels;
    const int width = toInt(overlap.width);
    const int height = toInt(overlap.height);
    if (considerRotation) {
        testA = rotatedTestBitmap(a, centerA(), boxA);
        testB = rotatedTestBitmap(b, centerB(), boxB);
    }

    // Each box now becomes the overlap as seen from that sprite's own bitmap: boxA at (10, 10) and
    // boxB at (15, 12), overlapping from (15, 12), give (5, 2) for A and (0, 0) for B.
    boxA.setTo(toInt(-offsetA.tx), toInt(-offsetA.ty), overlap.width, overlap.height);
    boxB.setTo(toInt(-offsetB.tx), toInt(-offsetB.ty), overlap.width, overlap.height);

    // Every other pixel first, across the whole overlap, then the gaps: a spread-out overlap
    // is found early.
    const long long count = static_cast<long long>(width) * height;
    // A hit needs both sprites at or above the tolerance on the same pixel; a tolerance of 1
    // accepts any non-zero alpha.
    auto hits = [&](long long index) {
        int i = static_cast<int>(index);
        return alphaAt(testA.get(), boxA, i, width) >= AlphaTolerance &&
               alphaAt(testB.get(), boxB, i, width) >= AlphaTolerance;
    };
    bool hit = false;
    // For a 3x3 overlap, indices 0, 2, 4, 6 and 8 are tried first, then 1, 3, 5 and 7.
    for (long long i = 0; !hit && i < (count + 1) / 2; ++i) hit = hits(2 * i);
    for (long long i = 0; !hit && i < count / 2; ++i) hit = hits(2 * i + 1);

    // Only the rotated copies came from the pool; unrotated framePixels stay with their sprites.
    if (considerRotation) {
        KsBitmapDataPool::put(testA);
        KsBitmapDataPool::put(testB);
    }
    return hit;
}

bool KsCollision::pixelPerfectPointCheck(int PointX, int PointY,
                                         const platform::Ref<KsSprite>& Target,
                                         int AlphaTolerance) {
    if (!Target) return false;
    KsSprite& sprite = *Target;
    // This is a cheap rejection against the floored position and the truncated width and height
    // before any pixel is read.
    if (!KsMath::pointInCoordinates(PointX, PointY, floorInt(sprite.x), floorInt(sprite.y),
                                    toInt(sprite.get_width()), toInt(sprite.get_height())))
        return false;
    sprite.calcFrame(true);
    if (!sprite.framePixels) return false;
    // A point on the right or bottom edge reads just outside the frame: a transparent pixel.
    auto pixel = static_cast<std::uint32_t>(
        sprite.framePixels->getPixel32(floorInt(PointX - sprite.x), floorInt(PointY - sprite.y)));
    int alpha = static_cast<int>(pixel >> 24);
    // Pixel alpha is weighted by the sprite's alpha: 255 at 0.5 gives toInt(127.5), which is then
    // compared with the tolerance.
    return toInt(alpha * sprite.alpha) >= AlphaTolerance;
}

platform::Ref<KsTypedGroup<KsBasic>> KsCollision::createCameraWall(
    const platform::Ref<KsCamera>& Camera, bool PlaceOutside, int Thickness,
    bool AdjustWorldBounds) {
    if (!Camera) return nullptr;
    const double cx = Camera->x, cy = Camera->y;
    // Walls are placed from the camera's x, y, width and height.
    const int cw = Camera->width, ch = Camera->height, t = Thickness;
    auto block = [](double x, double y, int width, int height) {
        return platform::create<KsTileblock>(floorInt(x), floorInt(y), width, height);
    };
    platform::Ref<KsBasic> left, right, top, bottom;
    // Outside, the walls sit beyond the view and the top and bottom stretch t past each side.
    // Inside, the top and bottom run the full width, and the sides fill the height between them:
    // camera (0, 0, 320, 240) with t 16 gives top (0, 0, 320, 16), bottom (0, 224, 320, 16), left
    // (0, 16, 16, 208) and right (304, 16, 16, 208).
    if (PlaceOutside) {
        left = block(cx - t, cy + t, t, ch - 2 * t);
        right = block(cx + cw, cy + t, t, ch - 2 * t);
        top = block(cx - t, cy - t, cw + 2 * t, t);
        bottom = block(cx - t, cy + ch, cw + 2 * t, t);
    } else {
        left = block(cx, cy + t, t, ch - 2 * t);
        right = block(cx + cw - t, cy + t, t, ch - 2 * t);
        top = block(cx, cy, cw, t);
        bottom = block(cx, cy + ch - t, cw, t);
    }
    // World bounds change only when asked and when KsG::worldBounds exists; they take the area the
    // walls span, or just the camera's rectangle.
    if (AdjustWorldBounds && KsG::worldBounds) {
        if (PlaceOutside) {
            KsG::worldBounds->set(cx - t, cy - t, cw + 2 * t, ch + 2 * t);
        } else {
            KsG::worldBounds->set(cx, cy, cw, ch);
        }
    }
    // The blocks are added in the order left, right, top, bottom.
    auto group = platform::create<KsTypedGroup<KsBasic>>();
    group->add(left);
    group->add(right);
    group->add(top);
    group->add(bottom);
    return group;
}

}  // namespace kestrel
