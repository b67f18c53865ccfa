/*
 * Implements KsMatrix's shared scratch instance, its rotations and its registration. Each rotation
 * computes all six entries from the old values and writes them together through setTo. Because of
 * that, no entry is ever computed from one that was already updated.
 */
#include "engine/math/KsMatrix.h"

#include "engine/math/KsSelfConvert.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

const platform::Ref<KsMatrix>& KsMatrix::matrix() {
    // Built on the first call and shared by every caller afterwards, so its contents last only
    // until the next user sets it.
    static platform::Ref<KsMatrix> scratch = platform::make<KsMatrix>();
    return scratch;
}

KsMatrix& KsMatrix::rotateWithTrig(double cos, double sin) {
    // All six results use the old a through ty. Writing the fields one by one would feed new
    // values into later terms.
    setTo(a * cos - b * sin, a * sin + b * cos, c * cos - d * sin, c * sin + d * cos,
          tx * cos - ty * sin, tx * sin + ty * cos);
    return *this;
}

KsMatrix& KsMatrix::rotateByPositive90() {
    // The case cos = 0, sin = 1 without trigonometry: (a, b) = (1, 0) becomes (0, 1).
    setTo(-b, a, -d, c, -ty, tx);
    return *this;
}

KsMatrix& KsMatrix::rotateByNegative90() {
    // The case cos = 0, sin = -1: (a, b) = (1, 0) becomes (0, -1).
    setTo(b, -a, d, -c, ty, -tx);
    return *this;
}

}  // namespace kestrel

namespace kestrel {

void KsMatrix::registerClass() {
    using platform::Dynamic;
    // The constructor defaults give the identity matrix.
    platform::ClassInfo::define<KsMatrix>("kestrel.math.KsMatrix")
        .field("a", &KsMatrix::a)
        .field("b", &KsMatrix::b)
        .field("c", &KsMatrix::c)
        .field("d", &KsMatrix::d)
        .field("tx", &KsMatrix::tx)
        .field("ty", &KsMatrix::ty)
        .method("rotateWithTrig", &KsMatrix::rotateWithTrig)
        .method("rotateByPositive90", &KsMatrix::rotateByPositive90)
        .method("rotateByNegative90", &KsMatrix::rotateByNegative90)
        .staticProperty("matrix", [] { return KsMatrix::matrix(); })
        .constructor<double, double, double, double, double, double>(
            {Dynamic(1.0), Dynamic(0.0), Dynamic(0.0), Dynamic(1.0), Dynamic(0.0), Dynamic(0.0)});
}

}  // namespace kestrel
