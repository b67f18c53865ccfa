/*
 * Implements the Matrix operations that combine coefficients. Each one computes all six new values
 * from the old ones and writes them in a single setTo call, so no formula reads a coefficient that
 * has already changed.
 */
#include "platform/geom/Matrix.h"

#include <cmath>

#include "platform/geom/GeomText.h"
#include "platform/runtime/ClassBuilder.h"

namespace platform {

void Matrix::scale(double sx, double sy) {
    // Scaling after the current transform multiplies the x outputs (a, c, tx) by sx and the y
    // outputs (b, d, ty) by sy.
    a *= sx, c *= sx, tx *= sx;
    b *= sy, d *= sy, ty *= sy;
}

void Matrix::rotate(double angle) {
    const double cs = std::cos(angle);
    const double sn = std::sin(angle);
    // The translation turns too. On identity, rotate(pi/2) gives a=0, b=1, c=-1, d=0, which maps
    // (1, 0) to (0, 1).
    setTo(a * cs - b * sn, a * sn + b * cs, c * cs - d * sn, c * sn + d * cs, tx * cs - ty * sn,
          tx * sn + ty * cs);
}

void Matrix::concat(const Matrix& m) {
    setTo(a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d,
          tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty);
}

void Matrix::invert() {
    const double det = determinant();
    if (det == 0) {
        setTo(0, 0, 0, 0, -tx, -ty);
        return;
    }
    // The inverse is the adjugate over the determinant. For example, scale(2, 4) then translate(6,
    // 8) gives det 8 and an inverse of a=0.5, d=0.25, tx=-3, ty=-2.
    const double ntx = (c * ty - d * tx) / det;
    const double nty = (b * tx - a * ty) / det;
    setTo(d / det, -b / det, -c / det, a / det, ntx, nty);
}

void Matrix::createGradientBox(double width, double height, double rotation, double x, double y) {
    // 1638.4 is the full width of the -819.2..819.2 span, so a 163.84-wide box scales by 0.1. The
    // translation is the centre of the box.
    createBox(width / 1638.4, height / 1638.4, rotation, x + width / 2, y + height / 2);
}

void Matrix::createBox(double scaleX, double scaleY, double rotation, double x, double y) {
    const double cs = std::cos(rotation);
    const double sn = std::sin(rotation);
    setTo(scaleX * cs, scaleY * sn, -scaleX * sn, scaleY * cs, x, y);
}

std::string Matrix::toString() const {
    return "(a=" + GeomText::number(a) + ", b=" + GeomText::number(b) +
           ", c=" + GeomText::number(c) + ", d=" + GeomText::number(d) +
           ", tx=" + GeomText::number(tx) + ", ty=" + GeomText::number(ty) + ")";
}

void Matrix::registerClass() {
    ClassInfo::define<Matrix>("platform.geom.Matrix")
        .field("a", &Matrix::a)
        .field("b", &Matrix::b)
        .field("c", &Matrix::c)
        .field("d", &Matrix::d)
        .field("tx", &Matrix::tx)
        .field("ty", &Matrix::ty);
}

}  // namespace platform
