#pragma once

#include <optional>

#include "platform/display/list/BlendMode.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class ColorTransform;
class Matrix;
class Rectangle;
}  // namespace platform

namespace kestrel {

// How the shared drawing surface is rendered into a sprite's bitmap. Every field may be
// absent (no transform, no tint, normal blending, no clipping); `smoothing` is written as
// false into the record when absent.
class DrawStyle : public platform::Object {
public:
    DrawStyle() = default;

    // Makes the record readable and writable by name ("kestrel.util.DrawStyle").
    static void registerClass();

    platform::Ref<platform::Matrix> matrix;
    platform::Ref<platform::ColorTransform> colorTransform;
    std::optional<platform::BlendMode> blendMode;
    platform::Ref<platform::Rectangle> clipRect;
    std::optional<bool> smoothing;
};

}  // namespace kestrel
