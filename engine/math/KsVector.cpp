/*
 * Implements the engine's 2D vector on top of KsPoint. Arithmetic either changes the vector in
 * place and returns it, or, in the *New variants, works on a clone; queries cover dot and cross
 * products, angles and line intersections. Methods with an optional output vector write into the
 * vector that orNew yields for it and return that vector. Three shared scratch vectors hold
 * intermediate results for dotProdWithNormalizing, ratio and bounceWithFriction, so each such call
 * overwrites them. Vectors come from a pool through get and go back through put.
 */
#include "engine/math/KsVector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math/KsSelfConvert.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::Ref;

namespace {
constexpr double VECTOR_PI = std::numbers::pi;
}

KsPool<KsVector>& KsVector::_pool() {
    static Ref<KsPool<KsVector>> pool = platform::make<KsPool<KsVector>>();
    return *pool;
}

// Shared scratch vectors that each method using them overwrites, so they carry nothing between
// calls.
const KsVector::VectorRef& KsVector::_vector1() {
    static VectorRef scratch = platform::make<KsVector>();
    return scratch;
}

const KsVector::VectorRef& KsVector::_vector2() {
    static VectorRef scratch = platform::make<KsVector>();
    return scratch;
}

const KsVector::VectorRef& KsVector::_vector3() {
    static VectorRef scratch = platform::make<KsVector>();
    return scratch;
}

// The pool may hand back a used vector, so both coordinates are overwritten before _inPool is
// cleared.
KsVector::VectorRef KsVector::get(double X, double Y) {
    VectorRef vector = _pool().get();
    vector->set(X, Y);
    vector->_inPool = false;
    return vector;
}

// A second call is a no-op; unlike KsRect, there is no weak flag to clear.
void KsVector::put() {
    if (_inPool) return;
    _inPool = true;
    _pool().putUnsafe(VectorRef(this));
}

KsVector& KsVector::set(double X, double Y) {
    KsPoint::set(X, Y);
    return *this;
}

KsVector& KsVector::scale(double k) {
    set_x(x * k);
    set_y(y * k);
    return *this;
}

KsVector::VectorRef KsVector::scaleNew(double k) {
    VectorRef result = clone();
    result->scale(k);
    return result;
}

KsVector::VectorRef KsVector::addNew(const VectorRef& v) {
    VectorRef result = clone();
    result->addPoint(v);
    return result;
}

KsVector::VectorRef KsVector::subtractNew(const VectorRef& v) {
    VectorRef result = clone();
    result->subtractPoint(v);
    return result;
}

double KsVector::dotProduct(const VectorRef& v) { return x * v->x + y * v->y; }

// Copies v into the first scratch vector and normalizes it there, so v itself stays unchanged. The
// result is this vector's component along v's direction: (3, 4) with v (0, 5) gives 4.
double KsVector::dotProdWithNormalizing(const VectorRef& v) {
    const VectorRef& normalized = _vector1();
    v->clone(normalized);
    normalized->normalize();
    return dotProduct(normalized);
}

// Tests the raw dot product against EPSILON_SQUARED, so the tolerance does not scale with the
// vectors' lengths.
bool KsVector::isPerpendicular(const VectorRef& v) {
    return std::fabs(dotProduct(v)) < EPSILON_SQUARED;
}

// (1, 0) with (0, 1) gives 1, and with (0, -1) gives -1.
double KsVector::crossProductLength(const VectorRef& v) { return x * v->y - y * v->x; }

bool KsVector::isParallel(const VectorRef& v) {
    return std::fabs(crossProductLength(v)) < EPSILON_SQUARED;
}

bool KsVector::isZero() { return std::fabs(x) < EPSILON && std::fabs(y) < EPSILON; }

KsVector& KsVector::zero() {
    set_y(0);
    set_x(0);
    return *this;
}

// A near-zero vector has no direction, so x is set to 1 and y keeps its value (below EPSILON in
// size) instead of being divided by a zero length.
KsVector& KsVector::normalize() {
    if (isZero()) {
        set_x(1);
        return *this;
    }
    double inverse = 1 / std::sqrt(x * x + y * y);
    set_x(inverse * x);
    set_y(y * inverse);
    return *this;
}

bool KsVector::isNormalized() { return std::fabs(x * x + y * y - 1) < EPSILON_SQUARED; }

KsVector& KsVector::rotateByRadians(double rads) {
    return rotateWithTrig(std::sin(rads), std::cos(rads));
}

KsVector& KsVector::rotateByDegrees(double degs) {
    return rotateByRadians((VECTOR_PI / 180) * degs);
}

// Takes sin before cos; rotating (1, 0) with sin 1 and cos 0 (90 degrees) gives (0, 1).
KsVector& KsVector::rotateWithTrig(double sin, double cos) {
    double oldX = x;
    double oldY = y;
    set_x(oldX * cos - sin * oldY);
    set_y(oldX * sin + cos * oldY);
    return *this;
}

// Writes (-y, x), so (1, 0) gives (0, 1), the same as rotating by +90 degrees; leftNormal gives
// the opposite vector.
KsVector::VectorRef KsVector::rightNormal(VectorRef vec) {
    vec = orNew(vec);
    vec->set(-y, x);
    return vec;
}

KsVector::VectorRef KsVector::leftNormal(VectorRef vec) {
    vec = orNew(vec);
    vec->set(y, -x);
    return vec;
}

KsVector& KsVector::negate() {
    set_x(-x);
    set_y(-y);
    return *this;
}

KsVector::VectorRef KsVector::negateNew() {
    VectorRef result = clone();
    result->negate();
    return result;
}

// Scales v by (this · v) / |v|²: (3, 4) onto (2, 0) gives 6 / 4 = 1.5 times v, which is (3, 0). A
// zero v divides 0 by 0 and gives NaN coordinates.
KsVector::VectorRef KsVector::projectTo(const VectorRef& v, VectorRef proj) {
    double dp = x * v->x + y * v->y;
    double lengthSquared = v->x * v->x + v->y * v->y;
    proj = orNew(proj);
    proj->set(dp * v->x / lengthSquared, dp * v->y / lengthSquared);
    return proj;
}

// Skips the division, so v must already have length 1; (3, 4) onto (1, 0) gives (3, 0).
KsVector::VectorRef KsVector::projectToNormalized(const VectorRef& v, VectorRef proj) {
    double dp = x * v->x + y * v->y;
    proj = orNew(proj);
    proj->set(dp * v->x, dp * v->y);
    return proj;
}

// Returns the negative of crossProductLength.
double KsVector::perpProduct(const VectorRef& v) { return y * v->x - x * v->y; }

// Treats this vector as the direction of a line through a and v as the direction of a line through
// b, and returns t where a + t·this meets the second line. With this (1, 0), a (0, 0), v (0, 1)
// and b (2, -1), w is (2, -1), the numerator is -2 and the denominator is -1. So t is 2, and the
// lines meet at (2, 0).
double KsVector::ratio(const PointRef& a, const PointRef& b, const VectorRef& v) {
    if (std::fabs(x * v->y - y * v->x) < EPSILON_SQUARED || x * x + y * y < EPSILON_SQUARED ||
        v->x * v->x + v->y * v->y < EPSILON_SQUARED) {
        return NAN;
    }
    const VectorRef& w = _vector1();
    w->set(b->x - a->x, b->y - a->y);
    return (w->y * v->x - w->x * v->y) / (y * v->x - x * v->y);
}

// Places the crossing of the two lines at a + t·this, or sets NaN coordinates when ratio finds no
// single crossing.
KsVector::VectorRef KsVector::findIntersection(const PointRef& a, const PointRef& b,
                                               const VectorRef& v, VectorRef intersection) {
    double t = ratio(a, b, v);
    intersection = orNew(intersection);
    if (std::isnan(t)) {
        intersection->set(NAN, NAN);
    } else {
        intersection->set(a->x + t * x, a->y + t * y);
    }
    return intersection;
}

// t1 measures along this segment from a and t2 along v's segment from b, so both must lie in (0,
// 1] for the segments themselves to meet.
KsVector::VectorRef KsVector::findIntersectionInBounds(const PointRef& a, const PointRef& b,
                                                       const VectorRef& v, VectorRef intersection) {
    double t1 = ratio(a, b, v);
    double t2 = v->ratio(b, a, VectorRef(this));
    intersection = orNew(intersection);
    // A crossing at the very start of either segment does not count; one at the end does.
    if (!std::isnan(t1) && !std::isnan(t2) && t1 > 0 && t1 <= 1 && t2 > 0 && t2 <= 1) {
        intersection->set(a->x + t1 * x, a->y + t1 * y);
    } else {
        intersection->set(NAN, NAN);
    }
    return intersection;
}

// Caps the length at max and keeps the direction. A near-zero vector is returned unchanged, and a
// NaN max makes both coordinates NaN.
KsVector& KsVector::truncate(double max) {
    double length = get_length();
    double limited = (length > max || std::isnan(max)) ? max : length;
    if (isZero()) return *this;
    double angle = get_radians();
    set_x(std::cos(angle) * limited);
    set_y(std::sin(angle) * limited);
    return *this;
}

// The result lies in 0..π; a zero-length vector makes the cosine 0/0 and the result NaN.
double KsVector::radiansBetween(const VectorRef& v) {
    double cosine = dotProduct(v) / (get_length() * v->get_length());
    // Rounding can push the cosine of (anti)parallel vectors just past +-1, where acos is NaN.
    if (!std::isnan(cosine)) cosine = std::clamp(cosine, -1.0, 1.0);
    return std::acos(cosine);
}

double KsVector::degreesBetween(const VectorRef& v) {
    return radiansBetween(v) * (180 / VECTOR_PI);
}

// Treats this vector as a point p and returns the sign of (a - p) × (b - p): 1 when b lies
// counterclockwise of a around p, -1 when clockwise, and 0 when the three points are collinear.
// With p (0, 0), a (1, 0) and b (0, 1), the product is 1. floor(c / |c| + 0.5) maps 1 to 1 and -1
// to -1.
int KsVector::sign(const PointRef& a, const PointRef& b) {
    double c = (b->y - y) * (a->x - x) - (a->y - y) * (b->x - x);
    if (c == 0) return 0;
    return platform::toInt(std::floor(c / std::fabs(c) + 0.5));
}

double KsVector::dist(const VectorRef& v) { return std::sqrt(distSquared(v)); }

double KsVector::distSquared(const VectorRef& v) {
    double dx = v->x - x;
    double dy = v->y - y;
    return dy * dy + dx * dx;
}

// Removes (1 + bounceCoeff) times the component along a unit normal. v (1, -1) with normal (0, 1)
// and a coefficient of 1 gives d = -2 and (1, 1). A coefficient of 0 only cancels the normal part,
// leaving (1, 0).
KsVector& KsVector::bounce(const VectorRef& normal, double bounceCoeff) {
    double d = (x * normal->x + y * normal->y) * (1 + bounceCoeff);
    set_x(x - d * normal->x);
    set_y(y - d * normal->y);
    return *this;
}

// Splits the vector into a tangent part, along the normal's right normal, and a part along the
// normal itself. It then reverses the normal part scaled by bounceCoeff and keeps friction times
// the tangent part. v (1, -1) with normal (0, 1) and the defaults 1 and 0 gives tangent (1, 0),
// across (0, -1) and a result of (0, 1).
KsVector& KsVector::bounceWithFriction(const VectorRef& normal, double bounceCoeff,
                                       double friction) {
    const VectorRef& tangent = projectToNormalized(normal->rightNormal(_vector3()), _vector1());
    const VectorRef& across = projectToNormalized(normal, _vector2());
    set_x(-across->x * bounceCoeff + tangent->x * friction);
    set_y(tangent->y * friction - across->y * bounceCoeff);
    return *this;
}

bool KsVector::isValid() { return std::isfinite(x) && std::isfinite(y); }

KsVector::VectorRef KsVector::clone(VectorRef vec) {
    vec = orNew(vec);
    vec->set(x, y);
    return vec;
}

// Returns the unit-vector components, or 0 for a near-zero vector instead of dividing by a zero
// length.
double KsVector::get_dx() { return isZero() ? 0 : x / get_length(); }
double KsVector::get_dy() { return isZero() ? 0 : y / get_length(); }
double KsVector::get_length() { return std::sqrt(x * x + y * y); }

// A near-zero vector has no angle to keep, so it stays as it is and only the value is returned.
double KsVector::set_length(double value) {
    if (!isZero()) {
        double angle = get_radians();
        set_x(std::cos(angle) * value);
        set_y(std::sin(angle) * value);
    }
    return value;
}

double KsVector::get_lengthSquared() { return x * x + y * y; }
double KsVector::get_degrees() { return get_radians() * (180 / VECTOR_PI); }
double KsVector::set_degrees(double value) {
    set_radians(value * (VECTOR_PI / 180));
    return value;
}
// Near-zero vectors report 0 instead of the atan2 of their tiny coordinates.
double KsVector::get_radians() { return isZero() ? 0 : std::atan2(y, x); }

// Keeps the current length, so a zero vector stays zero whatever angle is set.
double KsVector::set_radians(double value) {
    double length = get_length();
    set_x(std::cos(value) * length);
    set_y(std::sin(value) * length);
    return value;
}

}  // namespace kestrel

namespace kestrel {

void KsVector::registerClass() {
    using platform::Dynamic;
    KsPool<KsVector>::registerClass("kestrel.util.KsPool_kestrel_math_KsVector");
    // Inherits KsPoint's registered members; the empty Dynamic defaults let by-name callers leave
    // out the output vectors.
    platform::ClassInfo::define<KsVector>("kestrel.math.KsVector")
        .parent<KsPoint>()
        .method("set", &KsVector::set, {Dynamic(0.0), Dynamic(0.0)})
        .method("scale", &KsVector::scale)
        .method("scaleNew", &KsVector::scaleNew)
        .method("addNew", &KsVector::addNew)
        .method("subtractNew", &KsVector::subtractNew)
        .method("dotProduct", &KsVector::dotProduct)
        .method("dotProdWithNormalizing", &KsVector::dotProdWithNormalizing)
        .method("isPerpendicular", &KsVector::isPerpendicular)
        .method("crossProductLength", &KsVector::crossProductLength)
        .method("isParallel", &KsVector::isParallel)
        .method("isZero", &KsVector::isZero)
        .method("zero", &KsVector::zero)
        .method("normalize", &KsVector::normalize)
        .method("isNormalized", &KsVector::isNormalized)
        .method("rotateByRadians", &KsVector::rotateByRadians)
        .method("rotateByDegrees", &KsVector::rotateByDegrees)
        .method("rotateWithTrig", &KsVector::rotateWithTrig)
        .method("rightNormal", &KsVector::rightNormal, {Dynamic()})
        .method("leftNormal", &KsVector::leftNormal, {Dynamic()})
        .method("negate", &KsVector::negate)
        .method("negateNew", &KsVector::negateNew)
        .method("projectTo", &KsVector::projectTo, {Dynamic()})
        .method("projectToNormalized", &KsVector::projectToNormalized, {Dynamic()})
        .method("perpProduct", &KsVector::perpProduct)
        .method("ratio", &KsVector::ratio)
        .method("findIntersection", &KsVector::findIntersection, {Dynamic()})
        .method("findIntersectionInBounds", &KsVector::findIntersectionInBounds, {Dynamic()})
        .method("truncate", &KsVector::truncate)
        .method("radiansBetween", &KsVector::radiansBetween)
        .method("degreesBetween", &KsVector::degreesBetween)
        .method("sign", &KsVector::sign)
        .method("dist", &KsVector::dist)
        .method("distSquared", &KsVector::distSquared)
        .method("bounce", &KsVector::bounce, {Dynamic(1.0)})
        .method("bounceWithFriction", &KsVector::bounceWithFriction, {Dynamic(1.0), Dynamic(0.0)})
        .method("isValid", &KsVector::isValid)
        .method("clone", &KsVector::clone, {Dynamic()})
        .property("dx", &KsVector::get_dx)
        .property("dy", &KsVector::get_dy)
        .property("length", &KsVector::get_length, &KsVector::set_length)
        .property("lengthSquared", &KsVector::get_lengthSquared)
        .property("degrees", &KsVector::get_degrees, &KsVector::set_degrees)
        .property("radians", &KsVector::get_radians, &KsVector::set_radians)
        .property("rx", &KsVector::get_rx)
        .property("ry", &KsVector::get_ry)
        .property("lx", &KsVector::get_lx)
        .property("ly", &KsVector::get_ly)
        .staticField("EPSILON", &KsVector::EPSILON)
        .staticField("EPSILON_SQUARED", &KsVector::EPSILON_SQUARED)
        .staticProperty("_pool", [] { return Ref<KsPool<KsVector>>(&KsVector::_pool()); })
        .staticMethod("get", &KsVector::get, {Dynamic(0.0), Dynamic(0.0)})
        .constructor<double, double>({Dynamic(0.0), Dynamic(0.0)});
}

}  // namespace kestrel
