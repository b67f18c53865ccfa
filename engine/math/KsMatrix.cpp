#include "engine/math/KsMatrix.h"

namespace kestrel {

const platform::Ref<KsMatrix>& KsMatrix::matrix() {
    static platform::Ref<KsMatrix> scratch = platform::make<KsMatrix>();
    return scratch;
}

KsMatrix& KsMatrix::rotateWithTrig(double cos, double sin) {
    setTo(a * cos - b * sin, a * sin + b * cos, c * cos - d * sin, c * sin + d * cos,
          tx * cos - ty * sin, tx * sin + ty * cos);
    return *this;
}

KsMatrix& KsMatrix::rotateByPositive90() {
    setTo(-b, a, -d, c, -ty, tx);
    return *this;
}

KsMatrix& KsMatrix::rotateByNegative90() {
    setTo(b, -a, d, -c, ty, -tx);
    return *this;
}

}  // namespace kestrel
