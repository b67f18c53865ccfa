#pragma once

namespace kestrel {

// The axes a camera shake moves the view along.
enum class KsCameraShakeDirection {
    BOTH_AXES,
    X_AXIS,
    Y_AXIS,
};

}  // namespace kestrel
