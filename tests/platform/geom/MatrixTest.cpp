/*
 * Checks platform::Matrix. Translate, rotate and scale each append a step after the earlier ones.
 * Concat runs this matrix before its argument. Invert round-trips points and leaves a singular
 * matrix finite. createGradientBox maps the gradient's span onto the box.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/geom/Matrix.h"

using platform::Matrix;
using platform::Point;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Compares all six fields to 1e-9 each, so a failure names the field that is off rather than a
// whole matrix.
void expectMatrix(const Matrix& m, double a, double b, double c, double d, double tx, double ty) {
    EXPECT_NEAR(m.a, a, 1e-9);
    EXPECT_NEAR(m.b, b, 1e-9);
    EXPECT_NEAR(m.c, c, 1e-9);
    EXPECT_NEAR(m.d, d, 1e-9);
    EXPECT_NEAR(m.tx, tx, 1e-9);
    EXPECT_NEAR(m.ty, ty, 1e-9);
}

}  // namespace

TEST(MatrixTest, StepsAppendInCallOrder) {
    // Turn a picture about (8, 8) by a quarter, then put that point at (100, 50).
    Matrix m;
    m.translate(-8, -8);
    m.rotate(kPi / 2);
    m.translate(100, 50);
    // Tracing the corner: (0,0) moves to (-8,-8), the quarter turn takes it to (8,-8), and the
    // last move adds (100,50), giving (108,42).
    const Point corner = m.transformPoint(Point(0, 0));
    EXPECT_NEAR(corner.x, 108, 1e-9);  // (-8,-8) turned clockwise on screen is (8,-8)
    EXPECT_NEAR(corner.y, 42, 1e-9);
    const Point pivot = m.transformPoint(Point(8, 8));
    EXPECT_NEAR(pivot.x, 100, 1e-9);
    EXPECT_NEAR(pivot.y, 50, 1e-9);
}

TEST(MatrixTest, ScaleAndRotateMatchTheTrigFormula) {
    Matrix m(1, 0, 0, 1, 5, 0);
    m.rotate(kPi / 2);
    // The rotation also turns the translation, so tx 5 ends up as ty 5 while a..d become the
    // quarter-turn values.
    expectMatrix(m, 0, 1, -1, 0, 0, 5);
    Matrix s(1, 2, 3, 4, 5, 6);
    // scale(2,3) multiplies a, c and tx by 2 and b, d and ty by 3: (1,3,5) becomes (2,6,10) and
    // (2,4,6) becomes (6,12,18).
    s.scale(2, 3);
    expectMatrix(s, 2, 6, 6, 12, 10, 18);
}

TEST(MatrixTest, ConcatAppliesThisFirst) {
    Matrix scale(2, 0, 0, 2, 0, 0);
    const Matrix move(1, 0, 0, 1, 10, 0);
    // The scale runs first and the move second, so (1,1) becomes (2,2) and then (12,2); the other
    // order would give (22,2).
    scale.concat(move);
    const Point p = scale.transformPoint(Point(1, 1));
    EXPECT_DOUBLE_EQ(p.x, 12);
    EXPECT_DOUBLE_EQ(p.y, 2);
}

TEST(MatrixTest, InvertUndoesAndSingularStaysFinite) {
    Matrix m(2, 1, -1, 3, 7, -4);
    // Inverting a clone keeps m intact for the round trip below.
    Matrix inv = m.clone();
    inv.invert();
    const Point p = inv.transformPoint(m.transformPoint(Point(3, -5)));
    EXPECT_NEAR(p.x, 3, 1e-12);
    EXPECT_NEAR(p.y, -5, 1e-12);
    Matrix singular(0, 0, 0, 0, 4, 5);
    singular.invert();
    // A zero linear part yields zeros, not infinities, and the translation is only negated.
    expectMatrix(singular, 0, 0, 0, 0, -4, -5);
}

TEST(MatrixTest, GradientBoxSpansTheBox) {
    Matrix m;
    // Arguments are width 100, height 40, rotation 0, tx 10, ty 20; the gradient's middle lands at
    // the box centre, y = 20 + 40/2 = 40.
    m.createGradientBox(100, 40, 0, 10, 20);
    // Gradient space -819.2..819.2 covers the box width, centred on it.
    EXPECT_NEAR(m.transformPoint(Point(-819.2, 0)).x, 10, 1e-9);
    EXPECT_NEAR(m.transformPoint(Point(819.2, 0)).x, 110, 1e-9);
    EXPECT_NEAR(m.transformPoint(Point(0, 0)).y, 40, 1e-9);
    // A quarter turn runs the gradient down the box height instead.
    m.createGradientBox(100, 40, kPi / 2, 0, 0);
    const Point top = m.transformPoint(Point(-819.2, 0));
    const Point bottom = m.transformPoint(Point(819.2, 0));
    EXPECT_NEAR(top.y, 0, 1e-9);
    EXPECT_NEAR(bottom.y, 40, 1e-9);
    // The turn moves the axis to the vertical, but its centre stays at the box's middle, x =
    // 100/2.
    EXPECT_NEAR(top.x, 50, 1e-9);
}
