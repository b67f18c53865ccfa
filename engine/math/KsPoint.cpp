/*
 * Implements the pooled 2-D point. get() takes a point from a shared pool and marks it as out.
 * weak() also flags it, so the operation it is passed to gives it back through putWeak(). put()
 * returns a point at most once while it is out. Every coordinate write after construction goes
 * through the virtual set_x and set_y, which lets a subclass such as a callback point see each
 * change. Rotation and bearings use polynomial approximations instead of library trigonometry,
 * with angles first brought into [-pi, pi].
 */
#include "engine/math/KsPoint.h"

#include <cmath>
#include <numbers>

#include "engine/math/KsMath.h"
#include "engine/math/KsSelfConvert.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"
#include "engine/math/KsRect.h"
#include "engine/math/util/KsStringUtil.h"
#include "engine/math/util/LabelValuePair.h"

namespace kestrel {

using platform::Ref;

namespace {
constexpr double TWO_PI = 2 * std::numbers::pi;
// Past this many turns the step-by-step reduction gives way to a remainder.
constexpr double STEPWISE_LIMIT = 64 * TWO_PI;
}  // namespace

// Construction writes the fields directly, so no set_x or set_y override runs here.
KsPoint::KsPoint(double X, double Y) {
    // Subclasses add nothing to construction-time writes, so the fields are set directly.
    x = X;
    y = Y;
}

KsPool<KsPoint>& KsPoint::_pool() {
    // The pool is built on the first call, and every get() and put() shares it.
    static Ref<KsPool<KsPoint>> pool = platform::make<KsPool<KsPoint>>();
    return *pool;
}

const Ref<KsPoint>& KsPoint::ksPoint() {
    static Ref<KsPoint> scratch = platform::make<KsPoint>();
    return scratch;
}

const Ref<platform::Point>& KsPoint::point() {
    static Ref<platform::Point> scratch = platform::make<platform::Point>();
    return scratch;
}

Ref<KsPoint> KsPoint::get(double X, double Y) {
    Ref<KsPoint> point = _pool().get();
    point->set(X, Y);
    // Clearing _inPool lets the next put() hand the point back exactly once.
    point->_inPool = false;
    return point;
}

Ref<KsPoint> KsPoint::weak(double X, double Y) {
    Ref<KsPoint> point = get(X, Y);
    // The operation that receives a weak point releases it, so the caller must not use it after
    // passing it on.
    point->_weak = true;
    return point;
}

void KsPoint::put() {
    // Without this guard, a second put would add the same point to the pool twice. Clearing _weak
    // means a reused point starts out owned.
    if (_inPool) return;
    _inPool = true;
    _weak = false;
    _pool().putUnsafe(Ref<KsPoint>(this));
}

void KsPoint::putWeak() {
    if (_weak) put();
}

KsPoint& KsPoint::set(double X, double Y) {
    set_x(X);
    set_y(Y);
    return *this;
}

KsPoint& KsPoint::add(double X, double Y) {
    set_x(x + X);
    set_y(y + Y);
    return *this;
}

KsPoint& KsPoint::addPoint(const Ref<KsPoint>& point) {
    add(point->x, point->y);
    // The release comes after the point's coordinates are read.
    point->putWeak();
    return *this;
}

KsPoint& KsPoint::subtract(double X, double Y) {
    set_x(x - X);
    set_y(y - Y);
    return *this;
}

KsPoint& KsPoint::subtractPoint(const Ref<KsPoint>& point) {
    subtract(point->x, point->y);
    point->putWeak();
    return *this;
}

KsPoint& KsPoint::copyFrom(const Ref<KsPoint>& point) { return set(point->x, point->y); }

Ref<KsPoint> KsPoint::copyTo(Ref<KsPoint> point) {
    // With no target given, a pooled point is taken, and the caller then owns it.
    if (!point) point = get();
    point->set_x(x);
    point->set_y(y);
    return point;
}

KsPoint& KsPoint::copyFromFlash(const Ref<platform::Point>& flashPoint) {
    return set(flashPoint->x, flashPoint->y);
}

Ref<platform::Point> KsPoint::copyToFlash(Ref<platform::Point> flashPoint) {
    // With no target given, a plain platform point is made; it does not come from the pool.
    if (!flashPoint) flashPoint = platform::make<platform::Point>();
    flashPoint->x = x;
    flashPoint->y = y;
    return flashPoint;
}

KsPoint& KsPoint::transform(const Ref<platform::Matrix>& m) {
    // Both new coordinates come from the old x and y. For example, a = 0, b = 1, c = -1, d = 0
    // turns (1, 0) into (0, 1).
    return set(m->a * x + m->c * y + m->tx, m->b * x + m->d * y + m->ty);
}

bool KsPoint::inCoords(double rectX, double rectY, double rectWidth, double rectHeight) {
    return KsMath::pointInCoordinates(x, y, rectX, rectY, rectWidth, rectHeight);
}

bool KsPoint::inKsRect(const Ref<KsRect>& rect) { return KsMath::pointInKsRect(x, y, rect); }

double KsPoint::distanceTo(const Ref<KsPoint>& point) {
    double dx = x - point->x;
    double dy = y - point->y;
    // Hold this point while it may go back to the pool.
    Ref<KsPoint> self(this);
    // Both differences are already read, so either point can now go back to the pool if it is
    // weak.
    putWeak();
    point->putWeak();
    return std::sqrt(dx * dx + dy * dy);
}

KsPoint& KsPoint::floor() {
    // The floored value is converted to int before it is stored, so each coordinate ends up whole.
    set_x(platform::toInt(std::floor(x)));
    set_y(platform::toInt(std::floor(y)));
    return *this;
}

KsPoint& KsPoint::ceil() {
    set_x(platform::toInt(std::ceil(x)));
    set_y(platform::toInt(std::ceil(y)));
    return *this;
}

double KsPoint::fastSin(double v) {
    // Traced at v = pi/2: s = 2.0000 - 1.0000 = 1.0, and the next line leaves 1 + 0.225 × (1 - 1)
    // = 1. At v = 0 the result is 0.
    double s = v < 0 ? 1.27323954 * v + 0.405284735 * v * v : 1.27323954 * v - 0.405284735 * v * v;
    return s + 0.225 * (s * std::fabs(s) - s);
}

double KsPoint::reduceAngle(double r) {
    // NaN and the infinities give NaN instead of looping forever.
    if (!std::isfinite(r)) return std::nan("");
    // Past the limit, the remainder brings r into [-pi, pi] in one step. Below it, the loops run a
    // bounded number of times: 720 degrees is about 12.566 radians, and two subtractions bring it
    // to 0.
    if (std::fabs(r) > STEPWISE_LIMIT) r = std::remainder(r, TWO_PI);
    while (r < -std::numbers::pi) r += TWO_PI;
    while (r > std::numbers::pi) r -= TWO_PI;
    return r;
}

KsPoint& KsPoint::rotate(const Ref<KsPoint>& pivot, double angle) {
    double r = reduceAngle((std::numbers::pi / 180) * angle);
    double sin = fastSin(r);
    // The cosine is read as the sine a quarter turn later. Shifting back by a full turn keeps
    // fastSin's input in [-pi, pi]. For example, r = pi/2 gives r2 = pi, and fastSin(pi) is 4.0000
    // - 4.0000 = 0.
    double r2 = r + std::numbers::pi / 2;
    if (r2 > std::numbers::pi) r2 -= TWO_PI;
    double cos = fastSin(r2);
    double dx = x - pivot->x;
    double dy = y - pivot->y;
    // Both lines use dx and dy, captured before any write, so the new y does not see the new x.
    set_x(pivot->x + cos * dx - sin * dy);
    set_y(pivot->y + sin * dx + cos * dy);
    pivot->putWeak();
    return *this;
}

double KsPoint::angleBetween(const Ref<KsPoint>& point) {
    double dx = point->x - x;
    double dy = point->y - y;
    double result = 0;
    // Coincident points give 0 and skip the divisions below, whose denominators would be 0.
    if (dx != 0 || dy != 0) {
        double q = std::numbers::pi * 0.25;
        double ay = std::fabs(dy);
        // A polynomial bearing approximation. For dx = 1, dy = 0: a = q - q = 0, so deg = 0 and
        // the result is 90 (right). For dx = 0, dy = -1: a = 2q, negated to -pi/2, so deg = -90
        // and the result is 0 (up). For dx = -1, dy = 0: a = 4q = pi, so deg = 180 and the result
        // is -90.
        double a = dx >= 0 ? q - q * (dx - ay) / (dx + ay) : 3 * q - q * (dx + ay) / (ay - dx);
        if (dy < 0) a = -a;
        double deg = a * (180 / std::numbers::pi);
        result = deg > 90 ? deg - 270 : deg + 90;
    }
    point->putWeak();
    return result;
}

bool KsPoint::equals(const Ref<KsPoint>& point) {
    // Each axis is tested separately against EPSILON, and a difference equal to EPSILON still
    // counts as equal.
    return std::fabs(x - point->x) <= KsMath::EPSILON && std::fabs(y - point->y) <= KsMath::EPSILON;
}

double KsPoint::set_x(double value) {
    x = value;
    return value;
}

double KsPoint::set_y(double value) {
    y = value;
    return value;
}

std::string KsPoint::toString() const {
    return KsStringUtil::getDebugString(
        {LabelValuePair::weak("x", x), LabelValuePair::weak("y", y)});
}

}  // namespace kestrel

namespace kestrel {

void KsPoint::registerClass() {
    using platform::Dynamic;
    // The pool type is registered before KsPoint, whose _pool static property returns it.
    KsPool<KsPoint>::registerClass("kestrel.util.KsPool_kestrel_math_KsPoint");
    // x and y are registered with their setters, so a write by name calls the virtual set_x or
    // set_y and reaches a subclass override.
    platform::ClassInfo::define<KsPoint>("kestrel.math.KsPoint")
        .property("x", &KsPoint::get_x, &KsPoint::set_x, &KsPoint::x)
        .property("y", &KsPoint::get_y, &KsPoint::set_y, &KsPoint::y)
        .field("_weak", &KsPoint::_weak)
        .field("_inPool", &KsPoint::_inPool)
        .method("put", &KsPoint::put)
        .method("putWeak", &KsPoint::putWeak)
        .method("set", &KsPoint::set, {Dynamic(0.0), Dynamic(0.0)})
        .method("add", &KsPoint::add, {Dynamic(0.0), Dynamic(0.0)})
        .method("addPoint", &KsPoint::addPoint)
        .method("subtract", &KsPoint::subtract, {Dynamic(0.0), Dynamic(0.0)})
        .method("subtractPoint", &KsPoint::subtractPoint)
        .method("copyFrom", &KsPoint::copyFrom)
        .method("copyTo", &KsPoint::copyTo, {Dynamic()})
        .method("copyFromFlash", &KsPoint::copyFromFlash)
        .method("copyToFlash", &KsPoint::copyToFlash, {Dynamic()})
        .method("inCoords", &KsPoint::inCoords)
        .method("inKsRect", &KsPoint::inKsRect)
        .method("distanceTo", &KsPoint::distanceTo)
        .method("floor", &KsPoint::floor)
        .method("ceil", &KsPoint::ceil)
        .method("rotate", &KsPoint::rotate)
        .method("angleBetween", &KsPoint::angleBetween)
        .method("equals", &KsPoint::equals)
        .method("destroy", &KsPoint::destroy)
        .method("transform", &KsPoint::transform)
        .method("set_x", &KsPoint::set_x)
        .method("set_y", &KsPoint::set_y)
        .method("toString", &KsPoint::toString)
        .staticProperty("ksPoint", [] { return KsPoint::ksPoint(); })
        .staticProperty("point", [] { return KsPoint::point(); })
        .staticProperty("_pool", [] { return Ref<KsPool<KsPoint>>(&KsPoint::_pool()); })
        .staticMethod("get", &KsPoint::get, {Dynamic(0.0), Dynamic(0.0)})
        .staticMethod("weak", &KsPoint::weak, {Dynamic(0.0), Dynamic(0.0)})
        .constructor<double, double>({Dynamic(0.0), Dynamic(0.0)});
}

}  // namespace kestrel
