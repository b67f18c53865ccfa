#pragma once

#include <string>

#include "platform/geom/Point.h"
#include "platform/runtime/Object.h"

namespace platform {

// A 2-D affine transform. A point (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).
//
// translate, scale, rotate and concat append: the new step is applied after the transform the
// matrix already holds. So identity(); translate(-ox, -oy); rotate(r); translate(px, py) turns
// a picture about (ox, oy) and then moves that point to (px, py).
class Matrix : public Object {
public:
    // Makes the class known by name; run once by the boot.
    static void registerClass();

    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Matrix() = default;
    Matrix(double a, double b, double c, double d, double tx, double ty)
        : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}

    void identity() { setTo(1, 0, 0, 1, 0, 0); }
    void setTo(double na, double nb, double nc, double nd, double ntx, double nty) {
        a = na, b = nb, c = nc, d = nd, tx = ntx, ty = nty;
    }
    void copyFrom(const Matrix& m) { setTo(m.a, m.b, m.c, m.d, m.tx, m.ty); }
    Matrix clone() const { return Matrix(a, b, c, d, tx, ty); }
    bool equals(const Matrix& m) const {
        return a == m.a && b == m.b && c == m.c && d == m.d && tx == m.tx && ty == m.ty;
    }

    void translate(double dx, double dy) { tx += dx, ty += dy; }
    void scale(double sx, double sy);
    // Turns by `angle` radians; positive angles turn clockwise on a y-down screen.
    void rotate(double angle);
    // This transform followed by `m`.
    void concat(const Matrix& m);
    // Replaces the matrix by its inverse; a singular matrix becomes all zeros except
    // the translation, which is negated, so that nothing it maps is ever NaN.
    void invert();
    // The transform of a linear gradient box: the gradient's -819.2..819.2 span stretched over
    // width (or height, turned by `rotation` radians) and centred in the box at (x, y).
    void createGradientBox(double width, double height, double rotation = 0, double x = 0,
                           double y = 0);
    // The same box for a bitmap-sized gradient, as used for bitmap fills.
    void createBox(double scaleX, double scaleY, double rotation = 0, double x = 0, double y = 0);

    Point transformPoint(const Point& p) const {
        return Point(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty);
    }
    Point deltaTransformPoint(const Point& p) const {
        return Point(a * p.x + c * p.y, b * p.x + d * p.y);
    }
    double determinant() const { return a * d - b * c; }

    std::string toString() const override;
};

}  // namespace platform
