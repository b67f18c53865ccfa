#pragma once

#include <optional>

#include "platform/display/list/CapsStyle.h"
#include "platform/display/list/JointStyle.h"
#include "platform/display/list/LineScaleMode.h"
#include "platform/runtime/Object.h"

namespace kestrel {

// The outline of a shape drawn into a sprite. Every field may be absent; the drawing
// functions write their defaults into the record they are given, so the caller sees them.
class LineStyle : public platform::Object {
public:
    LineStyle() = default;

    // Makes the record readable and writable by name ("kestrel.util.LineStyle").
    static void registerClass();

    std::optional<double> thickness;
    // ARGB, alpha included.
    std::optional<int> color;
    std::optional<bool> pixelHinting;
    std::optional<platform::LineScaleMode> scaleMode;
    std::optional<platform::CapsStyle> capsStyle;
    std::optional<platform::JointStyle> jointStyle;
    std::optional<double> miterLimit;
};

}  // namespace kestrel
