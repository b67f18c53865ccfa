#pragma once

#include <array>
#include <cstdint>

#include "platform/display/list/GraphicsCommand.h"
#include "platform/geom/Matrix.h"

namespace platform {

// The colour of a fill at each target pixel: a solid colour, a gradient looked up in a
// 256-entry table, or a bitmap sampled through the inverse of its placement.
class FillPaint {
public:
    // Prepares `style` as drawn through `world` (local -> target). False when nothing can be
    // painted (a bitmap without pixels, a singular placement).
    bool prepare(const FillStyle& style, const Matrix& world);
    // The ARGB paint of `count` pixels of target row `y`, starting at column `x`.
    void paintRow(int x, int y, int count, std::uint32_t* out) const;

private:
    void buildGradientTable(const FillStyle& style);
    std::uint32_t gradientAt(double gx, double gy) const;
    std::uint32_t bitmapAt(double bx, double by) const;

    FillStyle::Kind _kind = FillStyle::Kind::Solid;
    std::uint32_t _solid = 0;
    Matrix _inverse;  // target pixel -> gradient space or bitmap pixels
    GradientType _gradientType = GradientType::LINEAR;
    SpreadMethod _spread = SpreadMethod::PAD;
    std::array<std::uint32_t, 256> _table{};
    const std::uint32_t* _bitmap = nullptr;
    int _bitmapWidth = 0, _bitmapHeight = 0;
    bool _repeat = true;
    bool _smooth = false;
};

}  // namespace platform
