#pragma once

#include "platform/display/list/DisplayObject.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/runtime/Ref.h"

namespace platform {

// A view of one display object's placement: reading gives copies, writing changes the object.
class Transform : public Object {
public:
    explicit Transform(DisplayObject* owner) : _owner(owner) {}

    Ref<Matrix> get_matrix() const;
    void set_matrix(const Matrix& m);
    Ref<ColorTransform> get_colorTransform() const;
    void set_colorTransform(const ColorTransform& ct);
    // The placement on the stage, with every ancestor's applied.
    Ref<Matrix> get_concatenatedMatrix() const;
    Ref<ColorTransform> get_concatenatedColorTransform() const;

private:
    Ref<DisplayObject> _owner;
};

}  // namespace platform
