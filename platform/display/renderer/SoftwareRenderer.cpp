/*
 * Draws a render list into a bitmap, one command at a time, each clipped to its own clip and to
 * the band. Bitmaps and tiles become textured quads for QuadRasterizer. Fills and strokes go
 * through three steps on the Scratch buffers: transformContours turns the contours into target
 * space, PathRasterizer writes a coverage mask over their region, and compositeMask blends
 * FillPaint's colours through that mask. A draw can resume at a given command, graphics part and
 * tile, and can take tiles already placed per band by TileBins.
 */
#include "platform/display/renderer/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/Tilesheet.h"
#include "platform/display/renderer/ColorMod.h"
#include "platform/display/renderer/FillPaint.h"
#include "platform/display/renderer/PathRasterizer.h"
#include "platform/display/renderer/PixelOps.h"
#include "platform/display/renderer/QuadRasterizer.h"
#include "platform/display/renderer/StrokeBuilder.h"
#include "platform/display/renderer/TileBins.h"

namespace platform {

namespace {

using Vec = PathRasterizer::Vec;

// The flags are tested in the order Add, Multiply, Screen, so if several are set the first one
// found wins; with none set the command's own blend applies.
BlendMode tileBlend(int flags, BlendMode inherited) {
    if (flags & Tilesheet::TILE_BLEND_ADD) return BlendMode::ADD;
    if (flags & Tilesheet::TILE_BLEND_MULTIPLY) return BlendMode::MULTIPLY;
    if (flags & Tilesheet::TILE_BLEND_SCREEN) return BlendMode::SCREEN;
    return inherited;
}

// Whether a `width` x `height` picture placed by `m` lies wholly above or below the rows of
// `clip` (a pixel's margin on either side; an undefined matrix is left to the rasteriser).
bool outsideRows(const Matrix& m, int width, int height, const PixelRect& clip) {
    // The corner (u, v) lands at row ty + b*u + d*v, so the topmost and bottommost corners add
    // only the negative or only the positive terms. For example b = 0, d = 2, height 10 and ty =
    // 100 give rows 100..120, which lie below a clip ending at row 50. With a NaN in the matrix
    // both comparisons are false, so the tile is kept.
    const double dx = m.b * width, dy = m.d * height;
    const double top = m.ty + std::min(0.0, dx) + std::min(0.0, dy);
    const double bottom = m.ty + std::max(0.0, dx) + std::max(0.0, dy);
    return bottom < clip.y0 - 1 || top > clip.y1 + 1;
}

}  // namespace

// Buffers reused from draw to draw so their memory is kept. contours holds transformContours'
// output, which drawFill and drawStroke read straight after. mask holds one coverage byte per
// pixel of the region, row by row, as compositeMask reads it.
struct SoftwareRenderer::Scratch {
    PathRasterizer rasterizer;
    std::vector<std::uint8_t> mask;
    std::vector<std::uint32_t> paintRow;
    std::vector<std::uint32_t> selfCopy;
    std::vector<std::vector<Vec>> contours;
    std::vector<StrokeBuilder::Polygon> pieces;
    FillPaint paint;
};

SoftwareRenderer::SoftwareRenderer() : _scratch(std::make_unique<Scratch>()) {}
SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::render(const RenderList& list, BitmapData& target) {
    render(list, target, target.bounds());
}

void SoftwareRenderer::render(const RenderList& list, BitmapData& target, const PixelRect& band) {
    render(list, 0, list.size(), target, band);
}

// last is clamped to the list. firstPart and firstTile apply only to the command at first; every
// later command starts at its first part and tile.
void SoftwareRenderer::render(const RenderList& list, std::size_t first, std::size_t last,
                              BitmapData& target, const PixelRect& band, std::size_t firstPart,
                              std::size_t firstTile, const TileBins* bins, int binBand) {
    if (!target.hasPixels()) return;
    const PixelRect frame = band.intersect(target.bounds());
    // The target counts as opaque when the bitmap is not transparent, and only then are the fast
    // blends chosen.
    RasterTarget out{target.pixels(), target.get_width(), !target.get_transparent(), frame};
    last = std::min(last, list.size());
    for (std::size_t i = first; i < last; ++i) {
        const RenderList::Command& cmd = list.commands()[i];
        if (cmd.kind == RenderList::Kind::View) continue;
        // Commands that are neither views nor bitmaps are taken as graphics.
        out.clip = cmd.state.clip.intersect(frame);
        if (out.clip.isEmpty()) continue;
        if (cmd.kind == RenderList::Kind::Bitmap) {
            drawBitmap(static_cast<const BitmapData&>(*cmd.source), cmd.state, cmd.smoothing, out);
            continue;
        }
        const auto& parts = static_cast<const Graphics&>(*cmd.source).recorded();
        for (std::size_t part = i == first ? firstPart : 0; part < parts.size(); ++part) {
            const GraphicsCommand& gc = parts[part];
            // True only for the exact part where the draw resumes, so firstTile never skips tiles
            // of any other part.
            const bool entered = i == first && part == firstPart;
            switch (gc.kind) {
                case GraphicsCommand::Kind::Tiles:
                    drawTiles(gc, cmd.state, cmd.smoothing, out, entered ? firstTile : 0, bins,
                              binBand, i, part);
                    break;
                case GraphicsCommand::Kind::Fill: drawFill(gc, cmd.state, out); break;
                case GraphicsCommand::Kind::Stroke: drawStroke(gc, cmd.state, out); break;
            }
        }
    }
}

void SoftwareRenderer::drawBitmap(const BitmapData& source, const RenderState& state, bool smooth,
                                  const RasterTarget& out) {
    if (!source.hasPixels()) return;
    TexturedQuad quad;
    quad.pixels = source.pixels();
    // The same snapshot buffer serves every self-draw, and it is overwritten each time.
    if (quad.pixels == out.pixels) {
        // Drawing a bitmap into itself reads from a snapshot taken before the draw.
        _scratch->selfCopy.assign(
            source.pixels(),
            source.pixels() + static_cast<std::size_t>(source.get_width()) * source.get_height());
        quad.pixels = _scratch->selfCopy.data();
    }
    quad.stride = source.get_width();
    quad.width = source.get_width();
    quad.height = source.get_height();
    quad.toTarget.copyFrom(state.matrix);
    quad.color = ColorMod::from(state.colorTransform);
    quad.blend = state.blendMode;
    quad.smooth = smooth;
    QuadRasterizer::draw(quad, out);
}

void SoftwareRenderer::drawTiles(const GraphicsCommand& gc, const RenderState& state,
                                 bool forceSmooth, const RasterTarget& out, std::size_t firstTile,
                                 const TileBins* bins, int binBand, std::size_t command,
                                 std::size_t part) {
    // A sheet without a bitmap or pixels draws nothing.
    const BitmapData* sheetBitmap = gc.sheet->get_bitmapData().get();
    if (!sheetBitmap || !sheetBitmap->hasPixels()) return;
    const int bw = sheetBitmap->get_width(), bh = sheetBitmap->get_height();
    const std::uint32_t* pixels = sheetBitmap->pixels();
    if (pixels == out.pixels) {
        _scratch->selfCopy.assign(pixels, pixels + static_cast<std::size_t>(bw) * bh);
        pixels = _scratch->selfCopy.data();
    }
    // One quad serves every tile of the part. Stride, blend and smoothing are set here, and
    // drawTile fills in the rest for each tile.
    TexturedQuad quad;
    quad.stride = bw;
    // A tile flag overrides the blend inherited from the state.
    quad.blend = tileBlend(gc.blendFlags, state.blendMode);
    quad.smooth = gc.smooth || forceSmooth;
    // Binned tiles skip placeTile and the row test, since both were done at planning time.
    if (bins) {
        // Placed when the frame was planned, and only the tiles that reach this band.
        const TileBins::Span span = bins->tilesOf(binBand, command, part);
        for (const std::uint32_t* index = span.begin; index != span.end; ++index) {
            // The placed tiles were written by other threads, so they are rarely in this core's
            // cache: ask for them (and then for their records) a few tiles ahead.
            if (span.end - index > 4) {
                const char* ahead = reinterpret_cast<const char*>(&bins->placed(index[4]));
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + sizeof(TileBins::Placed) - 1);
            }
            if (span.end - index > 2) __builtin_prefetch(&gc.tiles[bins->placed(index[2]).tile]);
            const TileBins::Placed& placed = bins->placed(*index);
            // Placed tiles before the resume point were drawn by an earlier call.
            if (placed.tile >= firstTile)
                drawTile(quad, pixels, gc.tiles[placed.tile], placed.place, state, out);
        }
        return;
    }
    // Without bins, each tile is placed here and tested against the clip's rows.
    TilePlacement place;
    for (std::size_t tile = firstTile; tile < gc.tiles.size(); ++tile) {
        if (!placeTile(gc, gc.tiles[tile], state.matrix, bw, bh, place)) continue;
        // In a band most tiles lie above or below it: they cost no more than this.
        if (outsideRows(place.toTarget, place.width, place.height, out.clip)) continue;
        drawTile(quad, pixels, gc.tiles[tile], place, state, out);
    }
}

void SoftwareRenderer::drawTile(TexturedQuad& quad, const std::uint32_t* sheetPixels,
                                const TileInstance& t, const TilePlacement& place,
                                const RenderState& state, const RasterTarget& out) {
    // The tile's own channel multipliers are combined with the state's colour transform.
    quad.color = ColorMod::from(state.colorTransform, t.red, t.green, t.blue, t.alpha);
    // A tile that would come out invisible is skipped, except under ERASE, which is still drawn.
    if (quad.color.invisible() && quad.blend != BlendMode::ERASE) return;
    quad.width = place.width;
    quad.height = place.height;
    quad.toTarget = place.toTarget;
    // The quad's pixels start at the cut rectangle's corner, so its texel (0, 0) is that corner
    // while the stride stays the sheet's width.
    quad.pixels = sheetPixels + static_cast<std::ptrdiff_t>(place.y0) * quad.stride + place.x0;
    QuadRasterizer::draw(quad, out);
}

bool SoftwareRenderer::placeTile(const GraphicsCommand& gc, const TileInstance& t,
                                 const Matrix& world, int sheetWidth, int sheetHeight,
                                 TilePlacement& out) {
    // The tile's rectangle is cut to the bitmap. For example x = -2, width 10 on a sheet 6 wide
    // gives columns 0..6 and width 6, and a tile that is wholly outside returns false.
    const Rectangle rect = gc.sheet->getTileRect(t.id);
    const Point centre = gc.sheet->getTileCenter(t.id);
    // The tile's pixels, cut to the sheet's bitmap.
    const int rx = static_cast<int>(rect.x), ry = static_cast<int>(rect.y);
    const int sx0 = std::max(rx, 0), sy0 = std::max(ry, 0);
    const int sx1 = std::min(rx + static_cast<int>(rect.width), sheetWidth);
    const int sy1 = std::min(ry + static_cast<int>(rect.height), sheetHeight);
    if (sx1 <= sx0 || sy1 <= sy0) return false;
    out.x0 = sx0, out.y0 = sy0, out.width = sx1 - sx0, out.height = sy1 - sy0;
    // Source pixel (u, v) of the cut rectangle, relative to the tile's centre point.
    const double ox = sx0 - rect.x - centre.x, oy = sy0 - rect.y - centre.y;
    // ox, oy move the origin from the tile's centre to the cut corner. With rect.x = -2 and
    // centre.x = 3, ox = 0 + 2 - 3 = -1, so texel column 0 sits one unit left of the tile's placed
    // point, mapped through the tile's a..d. The world matrix is then concatenated.
    out.toTarget.setTo(t.a, t.b, t.c, t.d, t.x + t.a * ox + t.c * oy, t.y + t.b * ox + t.d * oy);
    out.toTarget.concat(world);
    return true;
}

// The region returned is the transformed points' bounding box, widened by margin, cut to clip and
// with exclusive right and bottom edges. For example x from 2.3 to 5.7 with margin 0 gives floor 2
// and ceil 6 plus one, so x0 = 2 and x1 = 7. Without any points the bounds stay infinite and
// inverted, and an empty rectangle is returned.
PixelRect SoftwareRenderer::transformContours(const std::vector<Contour>& contours, const Matrix& m,
                                              double margin, const PixelRect& clip) {
    auto& result = _scratch->contours;
    result.resize(contours.size());
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        result[i].clear();
        for (const PathPoint& p : contours[i].points) {
            const Vec v{m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
            result[i].push_back(v);
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
    }
    if (!(minX <= maxX && minY <= maxY)) return {};
    // The clamp keeps huge or infinite coordinates inside int before the cast.
    const auto lo = [](double v) { return static_cast<int>(std::clamp(std::floor(v), -1e8, 1e8)); };
    const auto hi = [](double v) { return static_cast<int>(std::clamp(std::ceil(v), -1e8, 1e8)); };
    return PixelRect{lo(minX - margin), lo(minY - margin), hi(maxX + margin) + 1,
                     hi(maxY + margin) + 1}
        .intersect(clip);
}

void SoftwareRenderer::drawFill(const GraphicsCommand& gc, const RenderState& state,
                                const RasterTarget& out) {
    const PixelRect region = transformContours(gc.contours, state.matrix, 0, out.clip);
    if (region.isEmpty()) return;
    double box[4];
    // A solid fill of one four-point contour whose sides alternate horizontal and vertical skips
    // rasterising and is filled by exact area coverage.
    if (gc.fill.kind == FillStyle::Kind::Solid && _scratch->contours.size() == 1 &&
        axisAlignedRectangle(_scratch->contours[0], box)) {
        fillRectangle(box, gc.fill.argb, region, state, out);
        return;
    }
    PathRasterizer& r = _scratch->rasterizer;
    r.begin(region);
    for (const auto& c : _scratch->contours) r.addPolygon(c.data(), c.size());
    r.resolveInto(_scratch->mask);
    // When the paint cannot be prepared, nothing is composited and the mask goes unused.
    if (_scratch->paint.prepare(gc.fill, state.matrix)) compositeMask(region, state, out);
}

void SoftwareRenderer::drawStroke(const GraphicsCommand& gc, const RenderState& state,
                                  const RasterTarget& out) {
    // Miter joins can reach half the thickness times the miter limit, and the margin adds one
    // pixel more. For example thickness 4 and limit 3 give 4 * 3 / 2 + 1 = 7.
    const double margin = gc.stroke.thickness * std::max(1.0, gc.stroke.miterLimit) / 2 + 1;
    const PixelRect region = transformContours(gc.contours, state.matrix, margin, out.clip);
    if (region.isEmpty()) return;
    PathRasterizer& r = _scratch->rasterizer;
    r.begin(region);
    // Contours are stroked after the transform, so the thickness is measured in target pixels. The
    // scratch contours line up one for one with gc.contours, because transformContours resized
    // them to match.
    for (std::size_t i = 0; i < gc.contours.size(); ++i) {
        _scratch->pieces.clear();
        StrokeBuilder::build(_scratch->contours[i], gc.contours[i].closed, gc.stroke,
                             _scratch->pieces);
        for (const auto& piece : _scratch->pieces) r.addPolygon(piece.data(), piece.size());
    }
    r.resolveInto(_scratch->mask);
    FillStyle solid;
    solid.argb = gc.stroke.argb;
    _scratch->paint.prepare(solid, state.matrix);
    compositeMask(region, state, out);
}

// Corners 0 and 2 are opposite each other in both orders, so they span the box. A contour of four
// identical points passes too, and gives an empty box.
bool SoftwareRenderer::axisAlignedRectangle(const std::vector<Vec>& p, double box[4]) {
    if (p.size() != 4) return false;
    const bool horizontalFirst =
        p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    const bool verticalFirst =
        p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    if (!horizontalFirst && !verticalFirst) return false;
    box[0] = std::min(p[0].x, p[2].x), box[1] = std::min(p[0].y, p[2].y);
    box[2] = std::max(p[0].x, p[2].x), box[3] = std::max(p[0].y, p[2].y);
    return true;
}

// overlap is the length of [pixel, pixel + 1] inside [lo, hi]. For a box from x = 2.25 to 5.5,
// pixel 2 gets 0.75, pixels 3 and 4 get 1 and pixel 5 gets 0.5. toCover rounds 0.75 to 191 of 255.
void SoftwareRenderer::fillRectangle(const double box[4], std::uint32_t argb,
                                     const PixelRect& region, const RenderState& state,
                                     const RasterTarget& out) {
    // Exact area coverage of an axis-aligned box: partial edge pixels, a full interior.
    const auto overlap = [](int pixel, double lo, double hi) {
        return std::clamp(std::min(pixel + 1.0, hi) - std::max(static_cast<double>(pixel), lo), 0.0,
                          1.0);
    };
    const auto toCover = [](double c) { return static_cast<std::uint8_t>(c * 255 + 0.5); };
    const ColorMod color = ColorMod::from(state.colorTransform);
    const std::uint32_t paint = color.apply(argb);
    // On a target that is not opaque, every pixel goes through the generic blend.
    const int fast = out.opaque ? PixelOps::fastBlendOf(state.blendMode) : PixelOps::Generic;
    const int w = region.width();
    // Columns fully inside the box, between partially covered edge columns.
    int i0 = 0, i1 = w;
    while (i0 < w && overlap(region.x0 + i0, box[0], box[2]) < 1) ++i0;
    while (i1 > i0 && overlap(region.x0 + i1 - 1, box[0], box[2]) < 1) --i1;
    for (int y = region.y0; y < region.y1; ++y) {
        const double rowCover = overlap(y, box[1], box[3]);
        std::uint32_t* dst = out.pixels + static_cast<std::ptrdiff_t>(y) * out.stride + region.x0;
        // Interior columns are fully covered across, so only the row's coverage scales the paint's
        // alpha.
        const std::uint32_t inner =
            (paint & 0x00FFFFFFu) | PixelOps::mul255(paint >> 24, toCover(rowCover)) << 24;
        blendConstant(dst + i0, i1 - i0, inner, fast, state.blendMode, out.opaque);
        for (int i = 0; i < w; ++i) {
            // Jumps past the interior, which blendConstant has already drawn.
            if (i == i0) i = i1;  // the interior is done
            if (i >= w) break;
            const std::uint8_t c = toCover(overlap(region.x0 + i, box[0], box[2]) * rowCover);
            // Pixels whose rounded coverage is zero are left as they are.
            if (c) compositeRun(dst + i, &c, &paint, 1, fast, state.blendMode, out.opaque);
        }
    }
}

// An empty run or a paint of alpha 0 changes nothing. An opaque Normal paint simply replaces the
// pixels.
void SoftwareRenderer::blendConstant(std::uint32_t* dst, int n, std::uint32_t src, int fast,
                                     BlendMode mode, bool opaque) {
    if (n <= 0 || (src >> 24) == 0) return;
    switch (fast) {
        case PixelOps::Normal:
            if ((src >> 24) == 255) std::fill(dst, dst + n, src);
            else
                for (int i = 0; i < n; ++i)
                    dst[i] = PixelOps::blendOpaque<PixelOps::Normal>(dst[i], src);
            break;
        case PixelOps::Add:
            for (int i = 0; i < n; ++i) dst[i] = PixelOps::blendOpaque<PixelOps::Add>(dst[i], src);
            break;
        case PixelOps::Multiply:
            for (int i = 0; i < n; ++i)
                dst[i] = PixelOps::blendOpaque<PixelOps::Multiply>(dst[i], src);
            break;
        case PixelOps::Screen:
            for (int i = 0; i < n; ++i)
                dst[i] = PixelOps::blendOpaque<PixelOps::Screen>(dst[i], src);
            break;
        default:
            for (int i = 0; i < n; ++i) dst[i] = PixelOps::blend(mode, dst[i], src, opaque);
    }
}

void SoftwareRenderer::compositeMask(const PixelRect& region, const RenderState& state,
                                     const RasterTarget& out) {
    const ColorMod color = ColorMod::from(state.colorTransform);
    // An alpha-only transform at 256 leaves paint unchanged, so applying it is skipped.
    const bool plain = color.kind == ColorMod::AlphaOnly && color.am == 256;
    const int fast = out.opaque ? PixelOps::fastBlendOf(state.blendMode) : PixelOps::Generic;
    auto& paint = _scratch->paintRow;
    paint.resize(static_cast<std::size_t>(region.width()));
    const int w = region.width();
    for (int y = region.y0; y < region.y1; ++y) {
        const std::uint8_t* cover =
            _scratch->mask.data() + static_cast<std::size_t>(y - region.y0) * w;
        std::uint32_t* dst = out.pixels + static_cast<std::ptrdiff_t>(y) * out.stride + region.x0;
        int x = 0;
        // Paint is asked for only over covered runs, using target coordinates. The loop ends when
        // the scan reaches the row's end with no run left.
        while (x < w) {
            // Runs of covered pixels; uncovered pixels cost one test each.
            while (x < w && cover[x] == 0) ++x;
            int end = x;
            while (end < w && cover[end] != 0) ++end;
            if (end == x) break;
            _scratch->paint.paintRow(region.x0 + x, y, end - x, paint.data());
            if (!plain)
                for (int i = 0; i < end - x; ++i) paint[i] = color.apply(paint[i]);
            compositeRun(dst + x, cover + x, paint.data(), end - x, fast, state.blendMode,
                         out.opaque);
            x = end;
        }
    }
}

// Each paint pixel's alpha is scaled by its coverage before the blend. The switch is chosen once
// per run, so every loop uses a single blend.
void SoftwareRenderer::compositeRun(std::uint32_t* dst, const std::uint8_t* cover,
                                    const std::uint32_t* paint, int n, int fast, BlendMode mode,
                                    bool opaque) {
    const auto withCover = [](std::uint32_t p, std::uint8_t c) {
        return (p & 0x00FFFFFFu) | PixelOps::mul255(p >> 24, c) << 24;
    };
    switch (fast) {
        case PixelOps::Normal:
            for (int i = 0; i < n; ++i)
                dst[i] =
                    PixelOps::blendOpaque<PixelOps::Normal>(dst[i], withCover(paint[i], cover[i]));
            break;
        case PixelOps::Add:
            for (int i = 0; i < n; ++i)
                dst[i] =
                    PixelOps::blendOpaque<PixelOps::Add>(dst[i], withCover(paint[i], cover[i]));
            break;
        case PixelOps::Multiply:
            for (int i = 0; i < n; ++i)
                dst[i] = PixelOps::blendOpaque<PixelOps::Multiply>(dst[i],
                                                                   withCover(paint[i], cover[i]));
            break;
        case PixelOps::Screen:
            for (int i = 0; i < n; ++i)
                dst[i] =
                    PixelOps::blendOpaque<PixelOps::Screen>(dst[i], withCover(paint[i], cover[i]));
            break;
        default:
            for (int i = 0; i < n; ++i)
                dst[i] = PixelOps::blend(mode, dst[i], withCover(paint[i], cover[i]), opaque);
    }
}

}  // namespace platform
