/*
 * Exercises KsMatrix rotations by reading all six fields (a, b, c, d, tx, ty) through the values
 * helper. It compares them exactly, or within 1e-12 where trigonometry rounds. Quarter turns must
 * stay exact, the cosine-and-sine rotation must agree with the platform rotate, and the shared
 * matrix() instance must be the identity.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/math/KsMatrix.h"

using kestrel::KsMatrix;

namespace {
std::array<double, 6> values(const KsMatrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
using Six = std::array<double, 6>;
}  // namespace

TEST(Matrix, QuarterTurns) {
    KsMatrix m;
    m.rotateByPositive90();
    EXPECT_EQ(values(m), (Six{0, 1, -1, 0, 0, 0}));
    platform::Point mapped = m.transformPoint(platform::Point(1, 0));
    EXPECT_EQ(mapped.x, 0);
    EXPECT_EQ(mapped.y, 1);
    m.rotateByNegative90();
    EXPECT_EQ(values(m), (Six{1, 0, 0, 1, 0, 0}));

    KsMatrix moved(1, 0, 0, 1, 5, 0);
    moved.rotateByPositive90();
    // The translation turns too: tx 5 becomes ty 5, just as the point (5, 0) maps to (0, 5) under
    // a positive quarter turn.
    EXPECT_EQ(values(moved), (Six{0, 1, -1, 0, 0, 5}));
}

TEST(Matrix, RotationWithTrigMatchesThePlatformRotation) {
    KsMatrix m(1, 2, 3, 4, 5, 6);
    m.rotateWithTrig(1, 0);
    EXPECT_EQ(values(m), (Six{1, 2, 3, 4, 5, 6}));
    // A cosine of -1 with a sine of 0 is a half turn, so every field, translation included,
    // changes sign.
    m.rotateWithTrig(-1, 0);
    EXPECT_EQ(values(m), (Six{-1, -2, -3, -4, -5, -6}));

    KsMatrix trig(1, 2, 3, 4, 5, 6), platformTurned(1, 2, 3, 4, 5, 6);
    trig.rotateWithTrig(std::cos(0.7), std::sin(0.7));
    platformTurned.rotate(0.7);
    Six a = values(trig), b = values(platformTurned);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(a[i], b[i], 1e-12) << i;

    EXPECT_EQ(values(*KsMatrix::matrix()), (Six{1, 0, 0, 1, 0, 0}));
}
