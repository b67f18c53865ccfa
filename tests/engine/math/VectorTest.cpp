/*
 * Exercises KsVector, a point type with its own pool. It covers normalisation, length, direction,
 * rotation, line and segment intersection, bounce, products and comparisons, and the New variants
 * that leave the receiver alone. The vec and pt helpers build objects with make rather than taking
 * them from a pool, so tests need not put them back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/KsVector.h"

using kestrel::KsPoint;
using kestrel::KsVector;
using platform::make;
using platform::Ref;

namespace {
Ref<KsVector> vec(double x, double y) { return make<KsVector>(x, y); }
Ref<KsPoint> pt(double x, double y) { return make<KsPoint>(x, y); }
}  // namespace

TEST(Vector, EpsilonSquaredIsTheDoubleProduct) {
    // Compared exactly with the double-precision product, which differs from the decimal literal
    // 1e-14 in its last digits.
    EXPECT_EQ(KsVector::EPSILON_SQUARED, 9.999999999999998e-15);
}

TEST(Vector, NormalizeLengthAndTruncate) {
    auto v = vec(0, 0);
    // A zero vector normalises to (1, 0) rather than dividing by zero.
    v->normalize();
    EXPECT_EQ(v->x, 1);
    EXPECT_EQ(v->y, 0);
    v->set(0.00000005, 0.00000005);
    v->normalize();
    EXPECT_EQ(v->x, 1);
    EXPECT_EQ(v->y, 0.00000005);

    v->set(0, 0);
    // Scaling a zero vector keeps it zero. (3, 4) has length 5, so length 10 doubles it to (6, 8).
    v->set_length(10);
    EXPECT_TRUE(v->isZero());
    v->set(3, 4);
    v->set_length(10);
    EXPECT_NEAR(v->x, 6, 1e-12);
    EXPECT_NEAR(v->y, 8, 1e-12);

    v->set(3, 4);
    // truncate only shortens: at 5 the length already fits, and at 1 the vector becomes the unit
    // vector (0.6, 0.8).
    v->truncate(5);
    EXPECT_NEAR(v->x, 3, 1e-12);
    v->truncate(1);
    EXPECT_NEAR(v->x, 0.6, 1e-12);
    EXPECT_NEAR(v->y, 0.8, 1e-12);
}

TEST(Vector, DirectionPropertiesAndNormals) {
    // A zero vector has direction 0, and (0, -1) is at -90 degrees, as atan2(-1, 0) gives.
    EXPECT_EQ(vec(0, 0)->get_radians(), 0);
    EXPECT_EQ(vec(0, 0)->get_dx(), 0);
    EXPECT_DOUBLE_EQ(vec(0, -1)->get_degrees(), -90);
    // The right normal of (1, 0) is (0, 1) and the left one is (0, -1); both are put back
    // afterwards.
    auto right = vec(1, 0)->rightNormal();
    EXPECT_EQ(right->x, 0);
    EXPECT_EQ(right->y, 1);
    auto left = vec(1, 0)->leftNormal();
    EXPECT_EQ(left->x, 0);
    EXPECT_EQ(left->y, -1);
    right->put();
    left->put();
}

TEST(Vector, RotationUsesTheOldCoordinates) {
    auto v = vec(1, 0);
    v->rotateByDegrees(90);
    EXPECT_NEAR(v->x, 0, 1e-12);
    EXPECT_NEAR(v->y, 1, 1e-12);
    v->rotateWithTrig(1, 0);  // a further quarter turn
    EXPECT_NEAR(v->x, -1, 1e-12);
    EXPECT_NEAR(v->y, 0, 1e-12);
}

TEST(Vector, IntersectionsOfLinesAndSegments) {
    auto a = vec(1, 0);
    // Parallel lines have no solution, so the ratio is NaN and the intersection point carries NaN
    // in both axes.
    EXPECT_TRUE(std::isnan(a->ratio(pt(0, 0), pt(0, 1), vec(2, 0))));
    auto parallel = a->findIntersection(pt(0, 0), pt(0, 1), vec(2, 0));
    EXPECT_TRUE(std::isnan(parallel->x));
    EXPECT_TRUE(std::isnan(parallel->y));

    // Segments (0,0)->(2,2) and (4,0)->(2,2) meet at the end point of both.
    auto end = vec(2, 2)->findIntersectionInBounds(pt(0, 0), pt(4, 0), vec(-2, 2));
    EXPECT_NEAR(end->x, 2, 1e-12);
    EXPECT_NEAR(end->y, 2, 1e-12);
    // Meeting at the start of one segment does not count.
    auto start = vec(2, 2)->findIntersectionInBounds(pt(0, 0), pt(0, 0), vec(2, -2));
    EXPECT_TRUE(std::isnan(start->x));
    // findIntersection treats both as unbounded lines, which meet at (1, 1).
    auto crossing = vec(2, 2)->findIntersection(pt(0, 0), pt(0, 2), vec(2, -2));
    EXPECT_NEAR(crossing->x, 1, 1e-12);
    EXPECT_NEAR(crossing->y, 1, 1e-12);
}

TEST(Vector, BounceSignAndAngleBetween) {
    auto v = vec(1, -1);
    // bounce flips the component along the normal (0, 1), so (1, -1) becomes (1, 1).
    v->bounce(vec(0, 1));
    EXPECT_EQ(v->x, 1);
    EXPECT_EQ(v->y, 1);

    auto f = vec(1, -1);
    // With bounce 1 and friction 0.5, the normal part still flips fully while the tangential x
    // drops from 1 to 0.5.
    f->bounceWithFriction(vec(0, 1), 1, 0.5);
    EXPECT_NEAR(f->x, 0.5, 1e-12);
    EXPECT_NEAR(f->y, 1, 1e-12);

    auto p = vec(1, 1);
    // A point on the line gives 0, and points on opposite sides give opposite signs.
    EXPECT_EQ(p->sign(pt(0, 0), pt(2, 2)), 0);
    EXPECT_EQ(vec(0, 1)->sign(pt(0, 0), pt(1, 0)), -vec(0, -1)->sign(pt(0, 0), pt(1, 0)));

    // Parallel vectors give 0 (the cosine is clamped), anti-parallel pi, a zero vector NaN.
    EXPECT_EQ(vec(0.1, 0.7)->radiansBetween(vec(0.3, 2.1)), 0);
    EXPECT_DOUBLE_EQ(vec(1, 1)->radiansBetween(vec(-3, -3)), M_PI);
    EXPECT_TRUE(std::isnan(vec(0, 0)->radiansBetween(vec(1, 0))));
    EXPECT_DOUBLE_EQ(vec(1, 0)->degreesBetween(vec(0, 5)), 90);
}

TEST(Vector, QueriesAndNewVectors) {
    auto v = vec(3, 4);
    // The dot product is 3·1 + 4·2 = 11. Normalising (0, 10) first makes that product 4. The cross
    // length is 3·2 − 4·1 = 2, and the perp product is its negation.
    EXPECT_EQ(v->dotProduct(vec(1, 2)), 11);
    EXPECT_DOUBLE_EQ(v->dotProdWithNormalizing(vec(0, 10)), 4);
    EXPECT_EQ(v->crossProductLength(vec(1, 2)), 2);
    EXPECT_EQ(v->perpProduct(vec(1, 2)), -2);
    EXPECT_TRUE(v->isParallel(vec(6, 8)));
    EXPECT_TRUE(v->isPerpendicular(vec(-4, 3)));
    EXPECT_TRUE(vec(0.6, 0.8)->isNormalized());
    EXPECT_FALSE(vec(NAN, 0)->isValid());
    EXPECT_FALSE(vec(INFINITY, 0)->isValid());
    EXPECT_EQ(v->dist(vec(0, 0)), 5);
    EXPECT_EQ(v->distSquared(vec(0, 0)), 25);
    // Projecting (3, 4) onto the x axis keeps only x, giving (3, 0).
    auto projected = v->projectTo(vec(2, 0));
    EXPECT_EQ(projected->x, 3);
    EXPECT_EQ(projected->y, 0);

    // The New variants return fresh vectors and leave v at (3, 4).
    auto sum = v->addNew(KsVector::get(1, 1));
    EXPECT_EQ(sum->x, 4);
    auto negated = v->negateNew();
    EXPECT_EQ(negated->x, -3);
    EXPECT_EQ(v->x, 3);
    auto scaled = v->scaleNew(2);
    EXPECT_EQ(scaled->y, 8);
}

TEST(Vector, HasItsOwnPoolAndPutsOnce) {
    auto v = KsVector::get(1, 2);
    int vectors = KsVector::_pool().get_length();
    int points = KsPoint::_pool().get_length();
    v->put();
    v->put();
    // Vectors go to their own pool, not KsPoint's, and the second put is ignored. The next get
    // hands the same vector back.
    EXPECT_EQ(KsVector::_pool().get_length(), vectors + 1);
    EXPECT_EQ(KsPoint::_pool().get_length(), points);
    EXPECT_EQ(KsVector::get(), v);
    v->put();
}
