#pragma once

#include "platform/geom/Matrix.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// The engine's affine matrix: the platform Matrix plus rotations by a precomputed cosine and
// sine and by quarter turns, which sprite drawing uses to avoid trigonometry. Not pooled.
class KsMatrix : public platform::Matrix {
public:
    explicit KsMatrix(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0,
                      double ty = 0)
        : platform::Matrix(a, b, c, d, tx, ty) {}

    static void registerClass();

    // A shared scratch matrix: set it up and use it within one operation.
    static const platform::Ref<KsMatrix>& matrix();

    // Appends the rotation whose cosine and sine are given (positive sine: clockwise on screen).
    virtual KsMatrix& rotateWithTrig(double cos, double sin);
    virtual KsMatrix& rotateByPositive90();
    virtual KsMatrix& rotateByNegative90();
};

}  // namespace kestrel
