/*
 * Computes the colour of a fill at each target pixel. prepare must run first: it stores a solid
 * colour, or inverts the style matrix concatenated with the world matrix and then builds a
 * 256-entry gradient table from the stops or records the bitmap's pixels and size. paintRow maps
 * each pixel centre through that inverse, then reads the gradient table at the position folded by
 * the spread method, or samples the bitmap by nearest pixel or bilinearly.
 */
#include "platform/display/renderer/FillPaint.h"

#include <algorithm>
#include <cmath>

#include "platform/display/list/BitmapData.h"
#include "platform/display/renderer/PixelOps.h"

namespace platform {

namespace {

// The sRGB decode: a 0..255 channel to linear light 0..1; fromLinear encodes back to 0..255.
double toLinear(double c) {
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double fromLinear(double c) {
    c = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return c * 255;
}

std::uint32_t mixStops(std::uint32_t c0, std::uint32_t c1, double f, bool linearLight) {
    const auto ch = [&](int shift) {
        const double a = (c0 >> shift) & 0xFF, b = (c1 >> shift) & 0xFF;
        double v = a + (b - a) * f;
        if (linearLight && shift != 24)
            v = fromLinear(toLinear(a) + (toLinear(b) - toLinear(a)) * f);
        return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    return PixelOps::pack(ch(24), ch(16), ch(8), ch(0));
}

// A gradient position (0..1 inside the gradient) folded by the spread method into 0..255.
int spreadIndex(double t, SpreadMethod spread) {
    if (!std::isfinite(t)) t = 0;
    // REPEAT keeps the fraction: 1.25 gives 0.25 and -0.25 gives 0.75. REFLECT folds back: 1.25
    // gives 0.75.
    if (spread == SpreadMethod::REPEAT) t -= std::floor(t);
    else if (spread == SpreadMethod::REFLECT) {
        t = std::fmod(std::abs(t), 2.0);
        if (t > 1) t = 2 - t;
    }
    // PAD only clamps; t = 0.5 gives 127.5 + 0.5, index 128.
    return static_cast<int>(std::clamp(t, 0.0, 1.0) * 255 + 0.5);
}

int wrap(int v, int size) {
    // C++ % keeps the sign of v, so wrap(-1, 4) is -1 + 4 = 3.
    const int m = v % size;
    return m < 0 ? m + size : m;
}

}  // namespace

bool FillPaint::prepare(const FillStyle& style, const Matrix& world) {
    _kind = style.kind;
    if (_kind == FillStyle::Kind::Solid) {
        _solid = style.argb;
        return true;
    }
    Matrix toTarget = style.matrix.clone();
    toTarget.concat(world);
    const double det = toTarget.determinant();
    // A singular or non-finite placement cannot be inverted, so nothing is painted.
    if (!(std::abs(det) > 1e-12) || !std::isfinite(det)) return false;
    _inverse = toTarget;
    _inverse.invert();
    if (_kind == FillStyle::Kind::Gradient) {
        _gradientType = style.gradientType;
        _spread = style.spread;
        buildGradientTable(style);
        // A gradient without stops builds no table and paints nothing.
        return !style.stopColors.empty();
    }
    if (!style.bitmap || !style.bitmap->hasPixels()) return false;
    // Read only: the const form neither forgets the bitmap's opacity nor copies shared pixels
    // (this runs on the drawing threads).
    _bitmap = static_cast<const BitmapData&>(*style.bitmap).pixels();
    _bitmapWidth = style.bitmap->get_width();
    _bitmapHeight = style.bitmap->get_height();
    _repeat = style.repeat;
    _smooth = style.smooth;
    return true;
}

void FillPaint::buildGradientTable(const FillStyle& style) {
    const auto& colors = style.stopColors;
    const auto& ratios = style.stopRatios;
    if (colors.empty()) return;
    const bool linearLight = style.interpolation == InterpolationMethod::LINEAR_RGB;
    for (int i = 0; i < 256; ++i) {
        std::size_t k = 0;
        while (k + 1 < colors.size() && ratios[k + 1] <= i) ++k;
        // Indices up to the first ratio take the first colour; past the last ratio, the last
        // colour.
        if (i <= ratios.front()) _table[i] = colors.front();
        else if (k + 1 >= colors.size()) _table[i] = colors.back();
        else {
            const double span = ratios[k + 1] - ratios[k];
            const double f = span > 0 ? (i - ratios[k]) / span : 1.0;
            _table[i] = mixStops(colors[k], colors[k + 1], f, linearLight);
        }
    }
}

std::uint32_t FillPaint::gradientAt(double gx, double gy) const {
    double t;
    // A linear gradient spans -819.2..819.2 along x in gradient space, so gx = 0 gives t = 0.5; a
    // radial one uses the distance from the origin over 819.2.
    if (_gradientType == GradientType::LINEAR) t = (gx + 819.2) / 1638.4;
    else t = std::hypot(gx, gy) / 819.2;
    return _table[spreadIndex(t, _spread)];
}

std::uint32_t FillPaint::bitmapAt(double bx, double by) const {
    const auto fetch = [&](int x, int y) {
        if (_repeat) x = wrap(x, _bitmapWidth), y = wrap(y, _bitmapHeight);
        else x = std::clamp(x, 0, _bitmapWidth - 1), y = std::clamp(y, 0, _bitmapHeight - 1);
        return _bitmap[static_cast<std::size_t>(y) * _bitmapWidth + x];
    };
    const auto toInt = [](double v) {
        // Clamped before the cast so that huge coordinates cannot overflow int.
        return static_cast<int>(std::clamp(std::floor(v), -1e8, 1e8));
    };
    if (!_smooth) return fetch(toInt(bx), toInt(by));
    // Texel centres sit at half-integers: bx = 2.5 gives weight 0 and reads pixel 2 alone; bx =
    // 3.0 mixes pixels 2 and 3 half and half.
    const double fx = bx - 0.5, fy = by - 0.5;
    const int x0 = toInt(fx), y0 = toInt(fy);
    const double wx = fx - x0, wy = fy - y0;
    const std::uint32_t top = mixStops(fetch(x0, y0), fetch(x0 + 1, y0), wx, false);
    const std::uint32_t bottom = mixStops(fetch(x0, y0 + 1), fetch(x0 + 1, y0 + 1), wx, false);
    return mixStops(top, bottom, wy, false);
}

void FillPaint::paintRow(int x, int y, int count, std::uint32_t* out) const {
    if (_kind == FillStyle::Kind::Solid) {
        std::fill(out, out + count, _solid);
        return;
    }
    // Sampling at pixel centres.
    const double cy = y + 0.5;
    for (int i = 0; i < count; ++i) {
        const double cx = x + i + 0.5;
        const double px = _inverse.a * cx + _inverse.c * cy + _inverse.tx;
        const double py = _inverse.b * cx + _inverse.d * cy + _inverse.ty;
        out[i] = _kind == FillStyle::Kind::Gradient ? gradientAt(px, py) : bitmapAt(px, py);
    }
}

}  // namespace platform
