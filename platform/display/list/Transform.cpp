/*
 * Forwards each getter and setter to the owning display object. Getters build new Matrix or
 * ColorTransform objects from the owner's values, so changing a returned object does not move the
 * display object until that object is passed back to a setter.
 */
#include "platform/display/list/Transform.h"

#include "platform/display/list/DisplayObject.h"

namespace platform {

Ref<Matrix> Transform::get_matrix() const {
    const Matrix& m = _owner->localMatrix();
    return make<Matrix>(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

void Transform::set_matrix(const Matrix& m) { _owner->setLocalMatrix(m); }

Ref<ColorTransform> Transform::get_colorTransform() const {
    return make<ColorTransform>(_owner->localColorTransform());
}

void Transform::set_colorTransform(const ColorTransform& ct) { _owner->setLocalColorTransform(ct); }

Ref<Matrix> Transform::get_concatenatedMatrix() const {
    const Matrix m = _owner->concatenatedMatrix();
    return make<Matrix>(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

Ref<ColorTransform> Transform::get_concatenatedColorTransform() const {
    return make<ColorTransform>(_owner->concatenatedColorTransform());
}

}  // namespace platform
