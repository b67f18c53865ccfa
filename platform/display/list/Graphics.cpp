/*
 * Records vector drawing calls as commands in local coordinates. beginFill and lineStyle set the
 * current styles. moveTo, lineTo, curveTo and the draw calls add points through addPoint or
 * addClosedShape to the open fill and outline contours. finishStrokeContours turns open outlines
 * into pending stroke commands when the pen jumps or the line style changes. flush emits the open
 * fill and then those strokes. Readers such as commands, getBounds and hitTestLocal flush lazily,
 * which is why that state is mutable; recorded only reads. Tile batches flush first, and they
 * reuse tile vectors kept by clear.
 */
#include "platform/display/list/Graphics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Tilesheet.h"
#include "platform/runtime/Assert.h"

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Largest distance, in local pixels, between a curve and the straight pieces replacing it.
constexpr double kFlatness = 0.05;

// Puts the alpha in the top byte: NaN becomes 0, the value is clamped to 0..1 and scaled to
// 0..255. The colour keeps its low 24 bits. For example, (0xFF0000, 0.5) gives lround(127.5) =
// 128, which is 0x80FF0000.
unsigned argbOf(int rgb, double alpha) {
    const double a = std::clamp(std::isnan(alpha) ? 0.0 : alpha, 0.0, 1.0);
    return static_cast<unsigned>(std::lround(a * 255)) << 24 |
           (static_cast<unsigned>(rgb) & 0xFFFFFFu);
}

// Each piece covers the angle 2·acos(1 - kFlatness/r), so its chord stays within kFlatness of the
// arc. For example, radius 10 over 2π gives a step of about 0.2001 and ceil(31.4) = 32 pieces. The
// result is held between 4 and 2048, and a NaN or tiny radius gives 4.
int segmentsForArc(double radius, double sweep) {
    if (!(radius > kFlatness)) return 4;
    const double step = 2 * std::acos(1 - kFlatness / radius);
    // Clamped before the conversion: a huge radius makes the step 0 and the count infinite.
    const double count = std::ceil(std::abs(sweep) / step);
    if (!(count > 4)) return 4;
    return count < 2048 ? static_cast<int>(count) : 2048;
}

bool finite(double v) { return std::isfinite(v); }

// The tiles of a batch in the caller's float layout, turned into instances.
void readTiles(const Tilesheet& sheet, const double* data, std::size_t length, int flags, int count,
               std::vector<TileInstance>& out) {
    // A tile is x, y and id, then in order: four matrix values (replacing scale and rotation),
    // scale, rotation, three colour values, alpha. SCALE|ALPHA gives a stride of 5.
    const bool trans2x2 = flags & Tilesheet::TILE_TRANS_2x2;
    const bool hasScale = !trans2x2 && (flags & Tilesheet::TILE_SCALE);
    const bool hasRotation = !trans2x2 && (flags & Tilesheet::TILE_ROTATION);
    const bool hasRgb = flags & Tilesheet::TILE_RGB;
    const bool hasAlpha = flags & Tilesheet::TILE_ALPHA;
    const std::size_t stride =
        3 + (trans2x2 ? 4 : 0) + hasScale + hasRotation + (hasRgb ? 3 : 0) + hasAlpha;
    // count caps the number of floats read, not tiles; a negative count reads all of length. A
    // trailing partial tile is dropped by the loop test.
    std::size_t n = length;
    if (count >= 0) n = std::min(n, static_cast<std::size_t>(count));
    if (!data) return;
    out.reserve(out.size() + n / stride);
    for (std::size_t i = 0; i + stride <= n; i += stride) {
        const double* v = data + i;
        TileInstance t{};
        t.x = static_cast<float>(v[0]);
        t.y = static_cast<float>(v[1]);
        const double id = v[2];
        // Written negated so that a NaN id is skipped along with any id outside 0..numTiles-1.
        if (!(id >= 0 && id < sheet.get_numTiles())) continue;
        t.id = static_cast<int>(id);
        std::size_t k = 3;
        if (trans2x2) {
            t.a = float(v[3]), t.b = float(v[4]), t.c = float(v[5]), t.d = float(v[6]);
            k = 7;
        } else {
            const double scale = hasScale ? v[k++] : 1.0;
            const double angle = hasRotation ? v[k++] : 0.0;
            // A rotation in radians times a uniform scale: angle 0 and scale 2 give a = d = 2, b =
            // c = 0.
            const double cs = std::cos(angle) * scale, sn = std::sin(angle) * scale;
            t.a = float(cs), t.b = float(sn), t.c = float(-sn), t.d = float(cs);
        }
        // Colour multipliers default to 1; they are not checked for finiteness below.
        t.red = t.green = t.blue = t.alpha = 1;
        if (hasRgb)
            t.red = float(v[k]), t.green = float(v[k + 1]), t.blue = float(v[k + 2]), k += 3;
        if (hasAlpha) t.alpha = float(v[k]);
        if (!finite(t.x) || !finite(t.y) || !finite(t.a) || !finite(t.b) || !finite(t.c) ||
            !finite(t.d))
            continue;
        out.push_back(t);
    }
}

// Projects the point onto the segment and clamps the parameter to 0..1, so points past an end
// measure to that end. A zero-length segment measures to a. For example, a(0,0), b(10,0) and
// p(15,3) give t = 1.5, clamped to 1, and a distance of hypot(5, 3) ≈ 5.83.
double distanceToSegment(double px, double py, const PathPoint& a, const PathPoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

}  // namespace

void Graphics::clear() {
    // Tile storage is kept for the next batches: a camera clears and refills every frame, with
    // one batch per run of sprites sharing a sheet and a blend (a busy scene has dozens).
    for (GraphicsCommand& c : _commands)
        if (c.kind == GraphicsCommand::Kind::Tiles && _spareTiles.size() < MAX_SPARE_TILE_BATCHES) {
            c.tiles.clear();
            _spareTiles.push_back(std::move(c.tiles));
        }
    // Open styles and contours are dropped without a flush, so nothing drawn before clear is
    // recorded. The pen returns to (0,0) and starts a new contour.
    _commands.clear();
    _fill.reset();
    _fillContours.clear();
    _stroke.reset();
    _strokeContours.clear();
    _pendingStrokes.clear();
    _pen = {0, 0};
    _penMoved = true;
}

void Graphics::beginFill(int color, double alpha) {
    FillStyle fill;
    fill.kind = FillStyle::Kind::Solid;
    fill.argb = argbOf(color, alpha);
    startFill(std::move(fill));
}

// One stop per colour. A missing alpha means 1, and missing ratios are spread evenly: three
// colours give 0, 127, 255 (integer division). Extra alphas or ratios are ignored, and no colours
// means no stops.
void Graphics::beginGradientFill(GradientType type, const std::vector<int>& colors,
                                 const std::vector<double>& alphas, const std::vector<int>& ratios,
                                 const Matrix* matrix, SpreadMethod spread,
                                 InterpolationMethod interpolation, double focalPointRatio) {
    FillStyle fill;
    fill.kind = FillStyle::Kind::Gradient;
    fill.gradientType = type;
    const std::size_t n = colors.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double alpha = i < alphas.size() ? alphas[i] : 1.0;
        int ratio = i < ratios.size() ? ratios[i] : static_cast<int>(n > 1 ? 255 * i / (n - 1) : 0);
        ratio = std::clamp(ratio, 0, 255);
        // Stops must not go backwards; a smaller ratio is raised to the previous one.
        if (!fill.stopRatios.empty()) ratio = std::max(ratio, fill.stopRatios.back());
        fill.stopColors.push_back(argbOf(colors[i], alpha));
        fill.stopRatios.push_back(ratio);
    }
    if (matrix) fill.matrix.copyFrom(*matrix);
    else fill.matrix.createGradientBox(1638.4, 1638.4, 0, -819.2, -819.2);
    fill.spread = spread;
    fill.interpolation = interpolation;
    fill.focalPointRatio = std::clamp(focalPointRatio, -1.0, 1.0);
    startFill(std::move(fill));
}

void Graphics::beginBitmapFill(const Ref<BitmapData>& bitmap, const Matrix* matrix, bool repeat,
                               bool smooth) {
    FillStyle fill;
    fill.kind = FillStyle::Kind::Bitmap;
    fill.bitmap = bitmap;
    // Without a matrix, fill.matrix keeps its default value.
    if (matrix) fill.matrix.copyFrom(*matrix);
    fill.repeat = repeat;
    fill.smooth = smooth;
    startFill(std::move(fill));
}

void Graphics::startFill(FillStyle fill) {
    // The previous fill is emitted with its own style before being replaced. Marking the pen moved
    // makes the next point open a new contour at the pen.
    flush();
    _fill = std::move(fill);
    _penMoved = true;
}

void Graphics::endFill() {
    // Emits the fill and pending strokes; the line style stays in force.
    flush();
    _fill.reset();
}

void Graphics::lineStyle(double thickness, int color, double alpha, bool /*pixelHinting*/,
                         std::optional<LineScaleMode> /*scaleMode*/, std::optional<CapsStyle> caps,
                         std::optional<JointStyle> joints, double miterLimit) {
    // Open outlines are ended first so that they keep the old style.
    finishStrokeContours();
    // pixelHinting and scaleMode are not used. A thickness of 0.5 becomes 1, and a miter limit
    // below 1 is raised to 1.
    if (std::isnan(thickness) || thickness < 0) {
        _stroke.reset();
        return;
    }
    StrokeStyle stroke;
    // A zero thickness still draws the thinnest visible line, one pixel wide.
    stroke.thickness = std::max(thickness, 1.0);
    stroke.argb = argbOf(color, alpha);
    stroke.caps = caps.value_or(CapsStyle::ROUND);
    stroke.joints = joints.value_or(JointStyle::ROUND);
    stroke.miterLimit = std::isnan(miterLimit) ? 3 : std::max(miterLimit, 1.0);
    _stroke = stroke;
    _penMoved = true;
}

void Graphics::moveTo(double x, double y) {
    // As for every drawing call: a point that is not finite is ignored, so none ever reaches
    // the rasterizer or the bounds.
    if (!finite(x) || !finite(y)) return;
    // Only the pen moves. The contour starts at the next point, so moveTo calls in a row leave
    // nothing behind.
    _pen = {x, y};
    _penMoved = true;
}

void Graphics::lineTo(double x, double y) { addPoint(x, y); }

void Graphics::curveTo(double cx, double cy, double ax, double ay) {
    const PathPoint p0 = _pen;
    // The curve's midpoint lies (p0 - 2c + a)/4 from the chord's midpoint. The piece count grows
    // with the square root of that distance. For example, p0(0,0), c(50,100), a(100,0) give a
    // distance of 50 and ceil(sqrt(1000)) = 32 pieces. A non-finite distance gives one piece.
    const double devX = (p0.x - 2 * cx + ax) / 4, devY = (p0.y - 2 * cy + ay) / 4;
    const double deviation = std::hypot(devX, devY);
    int n = finite(deviation) ? static_cast<int>(std::ceil(std::sqrt(deviation / kFlatness))) : 1;
    n = std::clamp(n, 1, 256);
    // t runs from 1/n to 1, so the pen point is not added twice.
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1 - t;
        addPoint(u * u * p0.x + 2 * u * t * cx + t * t * ax,
                 u * u * p0.y + 2 * u * t * cy + t * t * ay);
    }
}

void Graphics::drawRect(double x, double y, double width, double height) {
    addClosedShape({{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}});
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    if (std::isnan(ellipseHeight)) ellipseHeight = ellipseWidth;
    // The ellipse sizes are corner diameters, capped at half the rectangle. For example, width
    // 100, height 40 and ellipse 60 give rx = 30 and ry = 20. A zero or NaN radius falls back to a
    // plain rectangle.
    const double rx = std::min(std::abs(ellipseWidth) / 2, std::abs(width) / 2);
    const double ry = std::min(std::abs(ellipseHeight) / 2, std::abs(height) / 2);
    if (!(rx > 0 && ry > 0)) return drawRect(x, y, width, height);
    std::vector<PathPoint> points;
    // Each corner adds n + 1 points including both ends of its quarter arc; the straight sides lie
    // between the corners.
    const auto corner = [&](double cx, double cy, double start) {
        const int n = segmentsForArc(std::max(rx, ry), kPi / 2);
        for (int i = 0; i <= n; ++i) {
            const double t = start + kPi / 2 * i / n;
            points.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
        }
    };
    // Corners go top right (-π/2..0), bottom right, bottom left, then top left, each starting
    // where the previous quarter ended in angle.
    corner(x + width - rx, y + ry, -kPi / 2);
    corner(x + width - rx, y + height - ry, 0);
    corner(x + rx, y + height - ry, kPi / 2);
    corner(x + rx, y + ry, kPi);
    addClosedShape(points);
}

void Graphics::drawCircle(double x, double y, double radius) {
    drawEllipse(x - radius, y - radius, radius * 2, radius * 2);
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
    const double rx = width / 2, ry = height / 2;
    const double cx = x + rx, cy = y + ry;
    // A multiple of four puts vertices on the ellipse's extremes, so bounds are exact.
    const int n = (segmentsForArc(std::max(std::abs(rx), std::abs(ry)), 2 * kPi) + 3) / 4 * 4;
    std::vector<PathPoint> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double t = 2 * kPi * i / n;
        points.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    addClosedShape(points);
}

void Graphics::drawTiles(const Ref<Tilesheet>& sheet, const double* data, std::size_t length,
                         bool smooth, int flags, int count) {
    if (!sheet) return;
    // Flushing first keeps the drawing order: the open fill and strokes come before the tiles.
    flush();
    GraphicsCommand command;
    command.kind = GraphicsCommand::Kind::Tiles;
    command.sheet = sheet;
    command.smooth = smooth;
    // Only the blend bits are kept; the layout bits were only needed to read `data`.
    command.blendFlags = flags & (Tilesheet::TILE_BLEND_ADD | Tilesheet::TILE_BLEND_MULTIPLY |
                                  Tilesheet::TILE_BLEND_SCREEN);
    if (!_spareTiles.empty()) {
        command.tiles = std::move(_spareTiles.back());
        _spareTiles.pop_back();
    }
    readTiles(*sheet, data, length, flags, count, command.tiles);
    // A batch with no valid tile records nothing.
    if (!command.tiles.empty()) _commands.push_back(std::move(command));
}

const std::vector<GraphicsCommand>& Graphics::commands() const {
    // Writes through flush, so it belongs to the drawing's own thread.
    flush();
    return _commands;
}

bool Graphics::isRecordingFinished() const {
    // A fill style set with no contours yet still counts as finished.
    return _fillContours.empty() && _strokeContours.empty() && _pendingStrokes.empty();
}

const std::vector<GraphicsCommand>& Graphics::recorded() const {
    // Does not flush; it only checks that finishRecording ran after the last drawing call.
    KS_ASSERT(isRecordingFinished());
    return _commands;
}

bool Graphics::empty() const { return commands().empty(); }

void Graphics::addPoint(double x, double y) {
    if (!finite(x) || !finite(y)) return;
    // After a pen jump, the first point ends the current outlines and opens new contours starting
    // at the pen. Fill contours are not ended here; they collect into one fill command. For
    // example, moveTo(0,0), lineTo(10,0), lineTo(10,10) build {(0,0), (10,0), (10,10)}.
    if (_penMoved) {
        finishStrokeContours();
        if (_fill) _fillContours.push_back(Contour{{_pen}, false});
        if (_stroke) _strokeContours.push_back(Contour{{_pen}, false});
        _penMoved = false;
    }
    if (_fill) _fillContours.back().points.push_back({x, y});
    if (_stroke) _strokeContours.back().points.push_back({x, y});
    _pen = {x, y};
}

void Graphics::addClosedShape(const std::vector<PathPoint>& points) {
    if (points.empty()) return;
    // One non-finite point drops the whole shape.
    for (const PathPoint& p : points)
        if (!finite(p.x) || !finite(p.y)) return;
    finishStrokeContours();
    if (_fill) _fillContours.push_back(Contour{points, true});
    if (_stroke) _strokeContours.push_back(Contour{points, true});
    // The pen goes to the first point and is marked moved, so a following lineTo starts its own
    // contour from there.
    _pen = points.front();
    _penMoved = true;
}

// Const only in name: it moves the mutable open contours into a pending command with a copy of the
// current style. A contour with fewer than 2 points, such as a lone pen point, is dropped.
void Graphics::finishStrokeContours() const {
    if (!_stroke || _strokeContours.empty()) return;
    GraphicsCommand command;
    command.kind = GraphicsCommand::Kind::Stroke;
    command.stroke = *_stroke;
    for (Contour& c : _strokeContours)
        if (c.points.size() >= 2) command.contours.push_back(std::move(c));
    _strokeContours.clear();
    if (!command.contours.empty()) _pendingStrokes.push_back(std::move(command));
}

void Graphics::flush() const {
    // Nothing is open, so the pen state is left alone.
    if (isRecordingFinished()) return;
    finishStrokeContours();
    if (_fill && !_fillContours.empty()) {
        GraphicsCommand command;
        command.kind = GraphicsCommand::Kind::Fill;
        command.fill = *_fill;
        for (Contour& c : _fillContours)
            if (c.points.size() >= 3) command.contours.push_back(std::move(c));
        if (!command.contours.empty()) _commands.push_back(std::move(command));
    }
    // Cleared even when no fill command was emitted.
    _fillContours.clear();
    for (GraphicsCommand& s : _pendingStrokes) _commands.push_back(std::move(s));
    _pendingStrokes.clear();
    // Drawing goes on from the pen in new contours.
    _penMoved = true;
}

Rectangle Graphics::getBounds() const {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    // Line points are padded by half the thickness: a 4-thick line from (0,0) to (10,0) gives (-2,
    // -2, 14, 4).
    const auto include = [&](double x, double y, double pad) {
        minX = std::min(minX, x - pad), maxX = std::max(maxX, x + pad);
        minY = std::min(minY, y - pad), maxY = std::max(maxY, y + pad);
    };
    for (const GraphicsCommand& cmd : commands()) {
        const double pad = cmd.kind == GraphicsCommand::Kind::Stroke ? cmd.stroke.thickness / 2 : 0;
        for (const Contour& c : cmd.contours)
            for (const PathPoint& p : c.points) include(p.x, p.y, pad);
        for (const TileInstance& t : cmd.tiles) {
            // The four corners of the tile, taken relative to its centre, are mapped through the
            // tile's matrix.
            const Rectangle r = cmd.sheet->getTileRect(t.id);
            const Point o = cmd.sheet->getTileCenter(t.id);
            for (const auto& [u, v] : {std::pair{-o.x, -o.y},
                                       {r.width - o.x, -o.y},
                                       {-o.x, r.height - o.y},
                                       {r.width - o.x, r.height - o.y}})
                include(t.x + t.a * u + t.c * v, t.y + t.b * u + t.d * v, 0);
        }
    }
    // When nothing was included, the infinities leave min above max.
    if (minX > maxX) return Rectangle();
    return Rectangle(minX, minY, maxX - minX, maxY - minY);
}

bool Graphics::hitTestLocal(double x, double y) const {
    for (const GraphicsCommand& cmd : commands()) {
        // Counts non-zero winding along the ray to the right of the point: +1 for each upward edge
        // crossing it, -1 for each downward one. Every contour is closed by wrapping to its first
        // point. All contours of one command share one count, so a square (0,0)-(10,10) gives ±1
        // at (5,5).
        if (cmd.kind == GraphicsCommand::Kind::Fill) {
            int winding = 0;
            for (const Contour& c : cmd.contours)
                for (std::size_t i = 0; i < c.points.size(); ++i) {
                    const PathPoint& a = c.points[i];
                    const PathPoint& b = c.points[(i + 1) % c.points.size()];
                    if ((a.y <= y) != (b.y <= y)) {
                        const double cross = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
                        if ((cross > 0) == (b.y > a.y)) winding += b.y > a.y ? 1 : -1;
                    }
                }
            if (winding != 0) return true;
        } else if (cmd.kind == GraphicsCommand::Kind::Stroke) {
            for (const Contour& c : cmd.contours) {
                const std::size_t n = c.points.size();
                // Closed contours add the segment back to the start. The hit region is everything
                // within half the thickness of a segment, so ends and corners are round whatever
                // the style says.
                for (std::size_t i = 0; i + 1 < n + (c.closed ? 1 : 0); ++i)
                    if (distanceToSegment(x, y, c.points[i], c.points[(i + 1) % n]) <=
                        cmd.stroke.thickness / 2)
                        return true;
            }
        } else {
            for (const TileInstance& t : cmd.tiles) {
                // Maps the point back into the tile's own pixels around its centre and tests it
                // against the tile rectangle.
                Matrix m(t.a, t.b, t.c, t.d, t.x, t.y);
                m.invert();
                const Point p = m.transformPoint(Point(x, y));
                const Rectangle r = cmd.sheet->getTileRect(t.id);
                const Point o = cmd.sheet->getTileCenter(t.id);
                if (Rectangle(-o.x, -o.y, r.width, r.height).contains(p.x, p.y)) return true;
            }
        }
    }
    // Commands are tested in order and the first hit ends the search.
    return false;
}

}  // namespace platform
