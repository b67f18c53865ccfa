/*
 * Implements the engine rectangle around one shared pool: get and weak hand out reused instances
 * and put takes them back. The _inPool and _weak flags carry the pooling state: get clears
 * _inPool, weak also sets _weak, and put sets _inPool and clears _weak, so a second put does
 * nothing. Most setters and operations change the rectangle in place and return it for chaining,
 * while intersection allocates a fresh rectangle. registerClass exposes the same members to the
 * runtime by name.
 */
#include "engine/math/KsRect.h"

#include <cmath>

#include "engine/math/KsMath.h"
#include "engine/math/KsSelfConvert.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"
#include "engine/math/KsPoint.h"
#include "engine/math/util/KsStringUtil.h"
#include "engine/math/util/LabelValuePair.h"

namespace kestrel {

using platform::Ref;

namespace {
// The smaller / larger of two values, NaN when either is NaN.
double minOf(double a, double b) { return std::isnan(a) || std::isnan(b) ? NAN : (a < b ? a : b); }
double maxOf(double a, double b) { return std::isnan(a) || std::isnan(b) ? NAN : (a > b ? a : b); }
}  // namespace

KsRect::KsRect(double X, double Y, double Width, double Height)
    : x(X), y(Y), width(Width), height(Height) {}

// Built on the first call and kept for the rest of the run; every get and put in this file goes
// through this one pool.
KsPool<KsRect>& KsRect::_pool() {
    static Ref<KsPool<KsRect>> pool = platform::make<KsPool<KsRect>>();
    return *pool;
}

// A single shared scratch rectangle; anything written into it is seen by every other user of
// ksRect.
const Ref<KsRect>& KsRect::ksRect() {
    static Ref<KsRect> scratch = platform::make<KsRect>();
    return scratch;
}

// A single shared platform rectangle, shared the same way as ksRect.
const Ref<platform::Rectangle>& KsRect::rect() {
    static Ref<platform::Rectangle> scratch = platform::make<platform::Rectangle>();
    return scratch;
}

// The pool may return a previously used rectangle, so all four fields are overwritten before it is
// handed out.
Ref<KsRect> KsRect::get(double X, double Y, double Width, double Height) {
    Ref<KsRect> rect = _pool().get();
    rect->set(X, Y, Width, Height);
    rect->_inPool = false;
    return rect;
}

// Sets _weak, which is the flag putWeak checks before returning a rectangle to the pool.
Ref<KsRect> KsRect::weak(double X, double Y, double Width, double Height) {
    Ref<KsRect> rect = get(X, Y, Width, Height);
    rect->_weak = true;
    return rect;
}

// A second call is a no-op thanks to _inPool, and clearing _weak means the next get starts
// unmarked.
void KsRect::put() {
    if (_inPool) return;
    _inPool = true;
    _weak = false;
    _pool().putUnsafe(Ref<KsRect>(this));
}

void KsRect::putWeak() {
    if (_weak && !_inPool) put();
}

KsRect& KsRect::setSize(double Width, double Height) {
    width = Width;
    height = Height;
    return *this;
}

KsRect& KsRect::setPosition(double X, double Y) {
    x = X;
    y = Y;
    return *this;
}

KsRect& KsRect::set(double X, double Y, double Width, double Height) {
    x = X;
    y = Y;
    width = Width;
    height = Height;
    return *this;
}

KsRect& KsRect::copyFrom(const Ref<KsRect>& rect) {
    return set(rect->x, rect->y, rect->width, rect->height);
}

// Writes this rectangle's values into the argument and returns that argument rather than this.
Ref<KsRect> KsRect::copyTo(const Ref<KsRect>& rect) {
    rect->set(x, y, width, height);
    return rect;
}

KsRect& KsRect::copyFromFlash(const Ref<platform::Rectangle>& flashRect) {
    return set(flashRect->x, flashRect->y, flashRect->width, flashRect->height);
}

// Allocates a new platform rectangle when none is passed.
Ref<platform::Rectangle> KsRect::copyToFlash(Ref<platform::Rectangle> flashRect) {
    if (!flashRect) flashRect = platform::make<platform::Rectangle>();
    flashRect->setTo(x, y, width, height);
    return flashRect;
}

// The comparisons are strict: (0, 0, 10, 10) and (10, 0, 5, 5) share only the edge x = 10, and 10
// > 10 fails, so they do not overlap.
bool KsRect::overlaps(const Ref<KsRect>& rect) {
    return rect->x + rect->width > x && x + width > rect->x && rect->y + rect->height > y &&
           y + height > rect->y;
}

bool KsRect::containsKsPoint(const Ref<KsPoint>& point) {
    return KsMath::pointInKsRect(point->x, point->y, Ref<KsRect>(this));
}

// Grows this rectangle in place to the box around both: (0, 0, 2, 2) with (5, 1, 1, 1) gives min
// (0, 0) and max (6, 3), so (0, 0, 6, 3). A NaN coordinate spreads to the result through minOf and
// maxOf.
KsRect& KsRect::union_(const Ref<KsRect>& rect) {
    double minX = minOf(x, rect->x);
    double minY = minOf(y, rect->y);
    double maxX = maxOf(x + width, rect->x + rect->width);
    double maxY = maxOf(y + height, rect->y + rect->height);
    return set(minX, minY, maxX - minX, maxY - minY);
}

// (0, 0, 10, 10) with (5, 5, 10, 10) gives left 5, right 10, top 5 and bottom 10, so (5, 5, 5, 5).
// Touching or separate rectangles fail the strict tests and get the zero rectangle.
Ref<KsRect> KsRect::intersection(const Ref<KsRect>& rect) {
    double left = rect->x > x ? rect->x : x;
    double right = x + width > rect->x + rect->width ? rect->x + rect->width : x + width;
    if (left < right) {
        double top = rect->y > y ? rect->y : y;
        double bottom = y + height > rect->y + rect->height ? rect->y + rect->height : y + height;
        if (top < bottom) return platform::make<KsRect>(left, top, right - left, bottom - top);
    }
    return platform::make<KsRect>(0, 0, 0, 0);
}

// Rounds position and size separately, so the right edge can move: (0.5, 0, 1.6, 0) becomes (0, 0,
// 1, 0), and its right edge goes from 2.1 to 1.
KsRect& KsRect::floor() {
    return set(platform::toInt(std::floor(x)), platform::toInt(std::floor(y)),
               platform::toInt(std::floor(width)), platform::toInt(std::floor(height)));
}

KsRect& KsRect::ceil() {
    return set(platform::toInt(std::ceil(x)), platform::toInt(std::ceil(y)),
               platform::toInt(std::ceil(width)), platform::toInt(std::ceil(height)));
}

// Compares each component with KsMath::equal rather than ==.
bool KsRect::equals(const Ref<KsRect>& rect) {
    return KsMath::equal(x, rect->x) && KsMath::equal(y, rect->y) &&
           KsMath::equal(width, rect->width) && KsMath::equal(height, rect->height);
}

// Moves the left edge while the right edge stays put: with x 2 and width 8 (right edge 10),
// set_left(4) gives x 4 and width 6, and the right edge is still 10.
double KsRect::set_left(double value) {
    width -= value - x;
    x = value;
    return value;
}

// Keeps x and changes only width, so a value left of x gives a negative width.
double KsRect::set_right(double value) {
    width = value - x;
    return value;
}

// Works like set_left for the top edge, so the bottom edge stays where it was.
double KsRect::set_top(double value) {
    height -= value - y;
    y = value;
    return value;
}

// Keeps y and changes only height, so a value above y gives a negative height.
double KsRect::set_bottom(double value) {
    height = value - y;
    return value;
}

std::string KsRect::toString() const {
    return KsStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y),
                                         LabelValuePair::weak("w", width),
                                         LabelValuePair::weak("h", height)});
}

}  // namespace kestrel

namespace kestrel {

void KsRect::registerClass() {
    using platform::Dynamic;
    // Default arguments for set, get, weak and the constructor, so a by-name call with no
    // arguments yields (0, 0, 0, 0).
    const std::vector<Dynamic> fourZeros{Dynamic(0.0), Dynamic(0.0), Dynamic(0.0), Dynamic(0.0)};
    // The pool's own class is registered under its own name before the rectangle class.
    KsPool<KsRect>::registerClass("kestrel.util.KsPool_kestrel_math_KsRect");
    platform::ClassInfo::define<KsRect>("kestrel.math.KsRect")
        .field("x", &KsRect::x)
        .field("y", &KsRect::y)
        .field("width", &KsRect::width)
        .field("height", &KsRect::height)
        .field("_weak", &KsRect::_weak)
        .field("_inPool", &KsRect::_inPool)
        .property("left", &KsRect::get_left, &KsRect::set_left)
        .property("right", &KsRect::get_right, &KsRect::set_right)
        .property("top", &KsRect::get_top, &KsRect::set_top)
        .property("bottom", &KsRect::get_bottom, &KsRect::set_bottom)
        .method("put", &KsRect::put)
        .method("putWeak", &KsRect::putWeak)
        .method("setSize", &KsRect::setSize)
        .method("setPosition", &KsRect::setPosition)
        .method("set", &KsRect::set, fourZeros)
        .method("copyFrom", &KsRect::copyFrom)
        .method("copyTo", &KsRect::copyTo)
        .method("copyFromFlash", &KsRect::copyFromFlash)
        .method("copyToFlash", &KsRect::copyToFlash, {Dynamic()})
        .method("overlaps", &KsRect::overlaps)
        .method("containsKsPoint", &KsRect::containsKsPoint)
        .method("union", &KsRect::union_)
        .method("floor", &KsRect::floor)
        .method("ceil", &KsRect::ceil)
        .method("destroy", &KsRect::destroy)
        .method("equals", &KsRect::equals)
        .method("intersection", &KsRect::intersection)
        .method("toString", &KsRect::toString)
        .staticProperty("ksRect", [] { return KsRect::ksRect(); })
        .staticProperty("rect", [] { return KsRect::rect(); })
        .staticProperty("_pool", [] { return Ref<KsPool<KsRect>>(&KsRect::_pool()); })
        .staticMethod("get", &KsRect::get, fourZeros)
        .staticMethod("weak", &KsRect::weak, fourZeros)
        .constructor<double, double, double, double>(fourZeros);
}

}  // namespace kestrel
