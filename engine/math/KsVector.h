#pragma once

#include "engine/math/KsPoint.h"

namespace kestrel {

// A 2-D vector for geometry: length and direction, products, rotation, projection, reflection and
// line intersection. It is a KsPoint with a pool of its own. Operations with an optional output
// vector take one from the vector pool when none is given. Lines are a start point plus a
// direction: this vector runs from `a`, the other line from `b` along `v`.
class KsVector : public KsPoint {
public:
    using VectorRef = platform::Ref<KsVector>;
    using PointRef = platform::Ref<KsPoint>;

    static constexpr double EPSILON = 0.0000001;
    static constexpr double EPSILON_SQUARED = EPSILON * EPSILON;

    explicit KsVector(double X = 0, double Y = 0) : KsPoint(X, Y) {}

    static void registerClass();

    static VectorRef get(double X = 0, double Y = 0);
    // Class statics, built on first use.
    static KsPool<KsVector>& _pool();
    static const VectorRef& _vector1();
    static const VectorRef& _vector2();
    static const VectorRef& _vector3();

    void put() override;
    KsVector& set(double X = 0, double Y = 0) override;

    virtual KsVector& scale(double k);
    virtual VectorRef scaleNew(double k);
    virtual VectorRef addNew(const VectorRef& v);
    virtual VectorRef subtractNew(const VectorRef& v);
    virtual double dotProduct(const VectorRef& v);
    virtual double dotProdWithNormalizing(const VectorRef& v);
    virtual bool isPerpendicular(const VectorRef& v);
    virtual double crossProductLength(const VectorRef& v);
    virtual bool isParallel(const VectorRef& v);
    virtual bool isZero();
    virtual KsVector& zero();
    virtual KsVector& normalize();
    virtual bool isNormalized();
    virtual KsVector& rotateByRadians(double rads);
    virtual KsVector& rotateByDegrees(double degs);
    virtual KsVector& rotateWithTrig(double sin, double cos);
    virtual VectorRef rightNormal(VectorRef vec = nullptr);
    virtual VectorRef leftNormal(VectorRef vec = nullptr);
    virtual KsVector& negate();
    virtual VectorRef negateNew();
    virtual VectorRef projectTo(const VectorRef& v, VectorRef proj = nullptr);
    virtual VectorRef projectToNormalized(const VectorRef& v, VectorRef proj = nullptr);
    virtual double perpProduct(const VectorRef& v);
    // The parameter along this line where it meets the other one; NaN for parallel or zero lines.
    virtual double ratio(const PointRef& a, const PointRef& b, const VectorRef& v);
    virtual VectorRef findIntersection(const PointRef& a, const PointRef& b, const VectorRef& v,
                                       VectorRef intersection = nullptr);
    virtual VectorRef findIntersectionInBounds(const PointRef& a, const PointRef& b,
                                               const VectorRef& v,
                                               VectorRef intersection = nullptr);
    virtual KsVector& truncate(double max);
    // The angle between the two directions; the cosine is clamped so parallel vectors give 0.
    virtual double radiansBetween(const VectorRef& v);
    virtual double degreesBetween(const VectorRef& v);
    virtual int sign(const PointRef& a, const PointRef& b);
    virtual double dist(const VectorRef& v);
    virtual double distSquared(const VectorRef& v);
    virtual KsVector& bounce(const VectorRef& normal, double bounceCoeff = 1);
    virtual KsVector& bounceWithFriction(const VectorRef& normal, double bounceCoeff = 1,
                                         double friction = 0);
    virtual bool isValid();
    virtual VectorRef clone(VectorRef vec = nullptr);

    virtual double get_dx();
    virtual double get_dy();
    virtual double get_length();
    virtual double set_length(double value);
    virtual double get_lengthSquared();
    virtual double get_degrees();
    virtual double set_degrees(double value);
    virtual double get_radians();
    virtual double set_radians(double value);
    virtual double get_rx() { return -y; }
    virtual double get_ry() { return x; }
    virtual double get_lx() { return y; }
    virtual double get_ly() { return -x; }

private:
    static VectorRef orNew(VectorRef vec) { return vec ? vec : get(); }
};

}  // namespace kestrel
